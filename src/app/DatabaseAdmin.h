#pragma once

#include <QString>

#include "core/Commands.h"

// The commands that administer the database file as a whole: taking a database over from another
// folder, the maintenance, the deletion with a restart, and the compression into a 7z archive.
namespace Commands
{
inline const QString mmZabalitDB = QStringLiteral("mmZabalitDB");
inline const QString mmUdrzbaDB = QStringLiteral("mmUdrzbaDB");
inline const QString mmSmazatDB = QStringLiteral("mmSmazatDB");
inline const QString mmPrevzitDBDir = QStringLiteral("mmPrevzitDBDir");
} // namespace Commands

namespace DatabaseAdmin
{

Commands::Table commandTable();
void registerCommands();

} // namespace DatabaseAdmin

// Puts the database file `chosenFile` in place of the current one, after an automatic backup
// ("BeforeDBTransfer"), and says so. A file that is refused (DatabaseReplacement) is refused
// before that backup is made. When the backup fails it stops (the backup has told why).
// Any other failure is shown as "CantGetDB" with its reason, and the old database stays as it
// was and connected. True once the chosen database is in place and connected.
bool TakeOverDatabase(const QString& chosenFile);
