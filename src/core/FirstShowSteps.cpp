/*
 * Holds two registries of named actions, one for the first-showing steps and one for the
 * per-vehicle checks, each with its own order of place names. The public functions pick one of the
 * two Places objects through places() and forward to it. setOrder names the places, set fills,
 * replaces or empties one, and runAll runs them. missing() and unplaced() compare the order with
 * what was filled, and clear() resets both registries.
 */
#include "core/FirstShowSteps.h"

#include <QList>

namespace FirstShow
{

namespace
{

// Named places, each holding at most one action, run in the given order.
class Places
{
public:
    void setOrder(const QStringList& order) { m_order = order; }
    void set(const QString& place, std::function<void()> run)
    {
        const qsizetype at = indexOf(place);
        // An empty action empties the place. A filled place keeps its slot when replaced, so
        // unplaced() lists places in the order they were first filled.
        if (!run) {
            if (at >= 0)
                m_filled.removeAt(at);
        } else if (at >= 0) {
            m_filled[at].run = std::move(run);
        } else {
            m_filled.append({place, std::move(run)});
        }
    }
    bool any() const { return !m_filled.isEmpty(); }
    void runAll() const
    {
        // A copy: an action may replace actions while it runs.
        const QList<Filled> filled = m_filled;
        const auto runPlace = [&filled](const QString& place) {
            for (const Filled& step : filled)
                if (step.place == place)
                    step.run();
        };
        // Ordered places run first, then the filled ones the order does not name. runPlace finds
        // actions only in the copy, so one filled during this run waits for the next call.
        for (const QString& place : m_order)
            runPlace(place);
        for (const QString& place : unplaced())
            runPlace(place);
    }
    QStringList missing() const
    {
        QStringList places;
        for (const QString& place : m_order)
            if (indexOf(place) < 0)
                places.append(place);
        return places;
    }
    QStringList unplaced() const
    {
        QStringList places;
        for (const Filled& step : m_filled)
            if (!m_order.contains(step.place))
                places.append(step.place);
        return places;
    }
    void clear()
    {
        m_order.clear();
        m_filled.clear();
    }

private:
    struct Filled {
        QString place;
        std::function<void()> run;
    };

    // Linear search. set keeps each place at most once in m_filled, so the first hit is the only
    // one.
    qsizetype indexOf(const QString& place) const
    {
        for (qsizetype i = 0; i < m_filled.size(); ++i)
            if (m_filled[i].place == place)
                return i;
        return -1;
    }

    QStringList m_order;
    QList<Filled> m_filled;
};

Places& places(Sequence sequence)
{
    // Function-local statics: both registries are built on first use and live until the program
    // ends.
    static Places showing;
    static Places eachVehicle;
    return sequence == Sequence::Showing ? showing : eachVehicle;
}

} // namespace

void setOrder(const QStringList& steps, const QStringList& vehicleChecks)
{
    places(Sequence::Showing).setOrder(steps);
    places(Sequence::EachVehicle).setOrder(vehicleChecks);
}

void setStep(const Step& step)
{
    places(step.sequence).set(step.place, step.run);
}

void setStep(const QString& place, std::function<void()> run)
{
    places(Sequence::Showing).set(place, std::move(run));
}

void setVehicleCheck(const QString& place, std::function<void()> run)
{
    places(Sequence::EachVehicle).set(place, std::move(run));
}

bool hasVehicleChecks()
{
    return places(Sequence::EachVehicle).any();
}

void runAll()
{
    places(Sequence::Showing).runAll();
}

void runVehicleChecks()
{
    places(Sequence::EachVehicle).runAll();
}

QStringList missingSteps()
{
    return places(Sequence::Showing).missing();
}

QStringList missingVehicleChecks()
{
    return places(Sequence::EachVehicle).missing();
}

QStringList unplacedSteps()
{
    return places(Sequence::Showing).unplaced();
}

QStringList unplacedVehicleChecks()
{
    return places(Sequence::EachVehicle).unplaced();
}

void clear()
{
    places(Sequence::Showing).clear();
    places(Sequence::EachVehicle).clear();
}

} // namespace FirstShow
