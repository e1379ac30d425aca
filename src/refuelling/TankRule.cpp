/*
 * Derives a vehicle's tank volume and reserve from its stored values, falling back to its largest
 * refuelling.
 */
#include "refuelling/TankRule.h"

#include <cmath>

namespace Refuelling
{

namespace
{

constexpr double kReserveShare = 0.12;

} // namespace

int StoredTankVolume(int nadrz)
{
    return nadrz < 1 ? 0 : nadrz;
}

TankFigures TankAndReserve(int nadrz, double rezerva, std::optional<double> largestLitres)
{
    TankFigures figures{StoredTankVolume(nadrz), rezerva};
    if (figures.tank == 0 && largestLitres)
        figures.tank = int(std::trunc(*largestLitres));
    if (figures.reserve == 0)
        figures.reserve = figures.tank * kReserveShare;
    return figures;
}

} // namespace Refuelling
