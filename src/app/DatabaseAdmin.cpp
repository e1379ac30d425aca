#include "app/DatabaseAdmin.h"

#include <exception>

#include <QDir>

#include "core/Commands.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/TextAid.h"
#include "store/Backup.h"
#include "store/DatabaseFile.h"

namespace
{

void mmPrevzitDBDirClick()
{
    // A removable disk of another system may hold the name in capitals.
    const QString filter = Preloz("Dialogs", "VLDBFiles") + QStringLiteral(" (vozlog.fdb VOZLOG.FDB)");
    const QString chosen = platform().getOpenFileName(DialogOwner(), Preloz("Dialogs", "ChooseDBFile"),
                                                      QDir::homePath(), filter);
    if (chosen.isEmpty())
        return;
    TakeOverDatabase(chosen);
}

} // namespace

bool TakeOverDatabase(const QString& chosenFile)
{
    if (!CreateDatabaseBackup(Preloz("Other", "BeforeDBTransfer"), false))
        return false;
    // The current database is replaced only once the copy is known good; otherwise it is
    // connected again unchanged and the failure is told instead of the success.
    try {
        if (!PutDatabaseInPlace(chosenFile))
            return false; // the program ends; the connection has said why
    } catch (const std::exception& e) {
        ShowStandardError("CantGetDB", e);
        return false;
    }
    ShowInfo(Preloz("Dialogs", "DBCopiedSet"));
    return true;
}

namespace DatabaseAdmin
{

void registerCommands()
{
    using namespace Commands;
    // The automatic backup before it needs the open database.
    registerCommand(mmPrevzitDBDir, mmPrevzitDBDirClick, All({DatabaseConnected, LocalDatabase}));
}

} // namespace DatabaseAdmin
