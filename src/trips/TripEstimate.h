#pragma once

#include <optional>

#include <QString>

#include "store/Database.h"

// The trip editor's fuel estimate without widgets: the vehicle's average consumption, the fuel
// its last refuelling left after the trips since, and the distance that fuel allows. Reads in the
// running transaction, if any; throws DatabaseError. Writes nothing, and leaves the main window's
// current-vehicle values alone.
namespace Trips
{

struct FuelEstimate {
    bool tankMissing = false; // no tank volume: nothing else was read
    double quickConsumption = 0;
    bool hasTrip = false;        // without a trip there is no estimate of fuel or range
    double remainingFuel = 0;    // litres, never below 0
    std::optional<double> range; // km; none without a consumption to divide by
};

FuelEstimate ReadFuelEstimate(Database& db, int vehicleId);

// The three labels of the panel: before anything is known, and for an estimate.
struct EstimateTexts {
    QString consumption;
    QString remainingFuel;
    QString range;
};
EstimateTexts UnknownEstimateTexts();
EstimateTexts EstimateTextsOf(const FuelEstimate& estimate);

} // namespace Trips
