#pragma once

#include <functional>

#include <QString>

// Windows of one subsystem that another opens (the vehicle management from the no-vehicle
// notice, the office from the main menu, …) are reached by name, so a subsystem does not
// include another's windows. A subsystem registers its commands when the program starts; a
// command nobody registered is unavailable and its menu item or link stays disabled.
namespace Commands {

void registerCommand(const QString& name, std::function<void()> run);
bool available(const QString& name);
// Runs the command; false when it is not available.
bool run(const QString& name);
void clearForTesting();

// Names used across subsystems.
inline const QString VehicleManagement = QStringLiteral("VehicleManagement");

} // namespace Commands
