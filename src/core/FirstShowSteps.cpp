#include "core/FirstShowSteps.h"

#include <array>

namespace FirstShow
{

namespace
{

std::array<std::function<void()>, kStepCount>& steps()
{
    static std::array<std::function<void()>, kStepCount> table;
    return table;
}

std::array<std::function<void()>, kVehicleCheckCount>& vehicleChecks()
{
    static std::array<std::function<void()>, kVehicleCheckCount> table;
    return table;
}

} // namespace

void setStep(Step step, std::function<void()> run)
{
    steps()[static_cast<int>(step)] = std::move(run);
}

void setVehicleCheck(VehicleCheck check, std::function<void()> run)
{
    vehicleChecks()[static_cast<int>(check)] = std::move(run);
}

bool hasVehicleChecks()
{
    for (const auto& check : vehicleChecks())
        if (check)
            return true;
    return false;
}

void runAll()
{
    // A copy: a step may replace steps while it runs.
    const auto table = steps();
    for (const auto& step : table)
        if (step)
            step();
}

void runVehicleChecks()
{
    const auto table = vehicleChecks();
    for (const auto& check : table)
        if (check)
            check();
}

QList<Step> missingSteps()
{
    QList<Step> missing;
    for (int i = 0; i < kStepCount; ++i)
        if (!steps()[i])
            missing.append(static_cast<Step>(i));
    return missing;
}

QList<VehicleCheck> missingVehicleChecks()
{
    QList<VehicleCheck> missing;
    for (int i = 0; i < kVehicleCheckCount; ++i)
        if (!vehicleChecks()[i])
            missing.append(static_cast<VehicleCheck>(i));
    return missing;
}

void clear()
{
    steps() = {};
    vehicleChecks() = {};
}

} // namespace FirstShow
