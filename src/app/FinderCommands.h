#pragma once

#include <QString>

#include "core/Commands.h"

// "Search for databases and backups" and "Search for settings files": the finder windows, then
// the chosen file taken over as the program's database or settings file; and the database finder
// offered by the start-up's take-over.
namespace Commands
{
inline const QString mmHledatDB = QStringLiteral("mmHledatDB");
inline const QString mmHledatNastaveni = QStringLiteral("mmHledatNastaveni");
} // namespace Commands

namespace FinderCommands
{

Commands::Table commandTable();
void registerCommands();

// Puts a copy of `chosen` in place of the settings file the program reads. That file is never
// deleted first: the copy is made beside it and renamed over it, so it is either whole or
// unchanged. The settings are read again from the file that is there afterwards, whether or not
// the copy succeeded. Throws FileError when `chosen` is the settings file in use itself, cannot
// be read, or cannot be put in place.
void TakeOverSettingsFile(const QString& chosen);

} // namespace FinderCommands
