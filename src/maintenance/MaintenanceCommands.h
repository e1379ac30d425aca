#pragma once

#include <QString>

#include "core/Commands.h"

namespace Commands
{
inline const QString mmUdrzba = QStringLiteral("mmUdrzba");
inline const QString mmPoznamky = QStringLiteral("mmPoznamky");
inline const QString mmVymenaPneu = QStringLiteral("mmVymenaPneu");
inline const QString mmVymenaTacho = QStringLiteral("mmVymenaTacho");
inline const QString mmOveritUdrzbuTotoVozidlo = QStringLiteral("mmOveritUdrzbuTotoVozidlo");
inline const QString mmOveritUdrzbu = QStringLiteral("mmOveritUdrzbu");
} // namespace Commands

namespace Maintenance
{

// The start-up's check of each vehicle for the maintenance items that are due.
inline const QString DueItemsCheck = QStringLiteral("DueItems");

// The maintenance window, the due check of this vehicle and of all vehicles, and the due check
// as a vehicle check of the main window's first showing; the tyre changes, the odometer
// replacement and the notes of the current vehicle.
Commands::Table commandTable();
void registerCommands();

} // namespace Maintenance
