/*
 * Combines the settings' months and km with today's date and the vehicle's freshly read odometer
 * into due limits, and asks the data layer for the first category that has a due row.
 */
#include "maintenance/DueQuery.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "core/VehicleLogAccess.h"

namespace Maintenance
{

std::optional<Category> DueCategoryOf(Database& db, int vehicleId)
{
    const int months = Settings::UdrzbaMesice.read();
    const int km = Settings::UdrzbaKm.read();
    const DueLimits limits = dueLimitsFor(Today(), months, ReadVehicleStatus(vehicleId).currentOdometer, km);
    return FirstDueCategory(db, vehicleId, limits);
}

} // namespace Maintenance
