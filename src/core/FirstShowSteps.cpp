#include "core/FirstShowSteps.h"

#include <algorithm>
#include <array>

namespace FirstShow
{

namespace
{

// Ordered places, each holding at most one action.
template <typename Place, int Count> class Places
{
public:
    void set(Place place, std::function<void()> run) { m_table[static_cast<int>(place)] = std::move(run); }
    bool any() const
    {
        return std::any_of(m_table.begin(), m_table.end(), [](const auto& run) { return bool(run); });
    }
    void runAll() const
    {
        // A copy: an action may replace actions while it runs.
        const auto table = m_table;
        for (const auto& run : table)
            if (run)
                run();
    }
    QList<Place> missing() const
    {
        QList<Place> places;
        for (int i = 0; i < Count; ++i)
            if (!m_table[i])
                places.append(static_cast<Place>(i));
        return places;
    }
    void clear() { m_table = {}; }

private:
    std::array<std::function<void()>, Count> m_table;
};

Places<Step, kStepCount>& steps()
{
    static Places<Step, kStepCount> places;
    return places;
}

Places<VehicleCheck, kVehicleCheckCount>& vehicleChecks()
{
    static Places<VehicleCheck, kVehicleCheckCount> places;
    return places;
}

} // namespace

void setStep(Step step, std::function<void()> run)
{
    steps().set(step, std::move(run));
}

void setVehicleCheck(VehicleCheck check, std::function<void()> run)
{
    vehicleChecks().set(check, std::move(run));
}

bool hasVehicleChecks()
{
    return vehicleChecks().any();
}

void runAll()
{
    steps().runAll();
}

void runVehicleChecks()
{
    vehicleChecks().runAll();
}

QList<Step> missingSteps()
{
    return steps().missing();
}

QList<VehicleCheck> missingVehicleChecks()
{
    return vehicleChecks().missing();
}

void clear()
{
    steps().clear();
    vehicleChecks().clear();
}

} // namespace FirstShow
