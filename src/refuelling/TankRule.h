#pragma once

#include <optional>

// The tank volume and the reserve that a vehicle's figures use: the main list's over-tank check
// and the statistics' reaches. Both places ask this one rule, in double precision, so they give
// the same figure for the same vehicle.
namespace Refuelling
{

struct TankFigures {
    int tank = 0;       // litres; 0 when neither the vehicle nor a refuelling gives one
    double reserve = 0; // litres
};

// The stored tank volume (auta.nadrz) as the figures take it: below 1 is none (0).
int StoredTankVolume(int nadrz);

// The figures from the vehicle's stored values (auta.nadrz, auta.rezerva; 0 for a missing one)
// and, when the vehicle has no tank volume, the largest refuelled volume considered: that volume
// truncated to whole litres. A reserve of 0 is 12 % of the tank volume.
TankFigures TankAndReserve(int nadrz, double rezerva, std::optional<double> largestLitres);

} // namespace Refuelling
