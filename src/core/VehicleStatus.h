#pragma once

#include <QDate>

// The status of the current vehicle that the main list reads with its load and its two status
// routines, for the windows that start from it. Stored units: litres, kilometres, litres per
// 100 km.
struct VehicleStatus {
    int tankVolume = 0;           // the vehicle's tank, else its largest refuelling
    double reserveVolume = 0;     // its reserve, else 12 % of the tank
    double quickConsumption = 0;  // average over all its refuellings; 0 with fewer than two
    int lastRefuelOdometer = 0;   // odometer of its latest refuelling
    int lastTripOdometer = 0;     // arrival odometer of its latest trip
    int currentOdometer = 0;      // the greater of the two
    QDate lastOdometerChangeDate; // its last odometer replacement; null when none
    int newOdometerReading = 0;   // the new odometer's reading at that replacement
    int odometerChangeOffset = 0; // new reading minus old reading at that replacement
};
