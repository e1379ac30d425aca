#pragma once

namespace Maintenance
{

// The maintenance window, the due check of this vehicle and of all vehicles, and the due check
// as a vehicle check of the main window's first showing; the tyre changes, the odometer
// replacement and the notes of the current vehicle.
void registerCommands();

} // namespace Maintenance
