#include "app/FinderCommands.h"

#include <QFileInfo>
#include <QScopeGuard>

#include "app/DatabaseAdmin.h"
#include "app/NoDatabaseStartup.h"
#include "app/TfmHledatDB.h"
#include "app/TfmHledatNastaveni.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "gui/Acting.h"
#include "gui/CommandRules.h"
#include "gui/MessageBoxes.h"
#include "store/DatabaseFile.h"

namespace
{

// The chosen database or backup in place of the current database, after its automatic backup.
void mmHledatDBClick()
{
    const QString chosen = TfmHledatDB::chooseDatabase(DialogOwner());
    if (!chosen.isEmpty())
        TakeOverDatabase(chosen);
}

void mmHledatNastaveniClick()
{
    const QString chosen = ChooseWithFinder<TfmHledatNastaveni>(DialogOwner());
    if (chosen.isEmpty())
        return;
    if (!Acting::Run(QStringLiteral("CantCopySettings"),
                     [&] { FinderCommands::TakeOverSettingsFile(chosen); }))
        return;
    // Nothing is reloaded: the new values take effect where they are next read.
    ShowInfo(Preloz("Dialogs", "SettingsCopied"));
}

} // namespace

namespace FinderCommands
{

void TakeOverSettingsFile(const QString& chosen)
{
    Ini& ini = settings();
    const QString target = ini.fileName();
    const auto readAgain = qScopeGuard([&ini] { ini.reload(); });
    if (IsSameFile(chosen, target))
        throw FileError(QStringLiteral("%1 is the settings file in use.").arg(chosen));
    if (!QFileInfo(chosen).isFile())
        throw FileError(QStringLiteral("%1 does not exist.").arg(chosen));
    // It may hold enciphered passwords: the owner's alone, as the program writes it.
    WholeFileSave copy(target, FileAccess::OwnerOnly);
    CopyFileInto(chosen, copy);
    copy.commit();
}

Commands::Table commandTable()
{
    using namespace Commands;
    return {{
        // The take-over's automatic backup needs the open database; a server's file is not here.
        {.name = mmHledatDB,
         .caption = LangKey{"MenuTools", "SearchDBandBackup"},
         .icon = 32,
         .enabled = All({DatabaseConnected, LocalDatabase}),
         .run = mmHledatDBClick},
        {.name = mmHledatNastaveni,
         .caption = LangKey{"MenuTools", "SearchSettings"},
         .icon = 32,
         .run = mmHledatNastaveniClick},
    }};
}

void registerCommands()
{
    Commands::registerTable(commandTable());
    NoDatabaseStartup::databaseFinder() = [](QWidget* owner) {
        return TfmHledatDB::chooseDatabase(owner, TfmHledatDB::Purpose::StartupTakeOver);
    };
}

} // namespace FinderCommands
