#pragma once

#include <optional>

#include "maintenance/MaintenanceData.h"

class Database;

// The query of the due check, without widgets: what of a vehicle is due today by the limits of
// the settings.
namespace Maintenance
{

// The first category of the vehicle with a due row today ("today" of the program's clock), by
// the months and km of the settings ([udrzba] UdrzbaMesice, UdrzbaKm) and the vehicle's current
// odometer, which is read anew (the vehicle log's status values then hold it); none when nothing
// of the vehicle is due. Runs in the caller's transaction; throws DatabaseError.
std::optional<Category> DueCategoryOf(Database& db, int vehicleId);

} // namespace Maintenance
