#include "app/BackupCommands.h"

#include <optional>

#include "app/DatabaseConnection.h"
#include "app/TfmZaloha.h"
#include "core/Commands.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/CommandRules.h"
#include "gui/InputDialogs.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/StoreNoticeBoxes.h"
#include "store/Connection.h"
#include "store/DatabaseFile.h"

namespace
{

void mmVytvoritZalohuClick()
{
    QString description;
    // Captioned by what it does, not by the backup management window, which it is not.
    if (!InputQueryTranslated(Preloz("Dialogs", "dlgBMNewBackupCaption"),
                              Preloz("Dialogs", "dlgBMEnterBkpDescription"), description) ||
        description.trimmed().isEmpty())
        description = Preloz("Other", "BackupDBUser");
    bool made = false;
    QString file;
    // The copy runs on the work's own attachment, which the engine holds still meanwhile.
    if (!LongWork::run(nullptr, Preloz("Dialogs", "CreatingBackup"),
                       [&] { made = CreateDatabaseBackup(description, true, &file); }))
        return;
    if (!made) // it has said why
        return;
    // A server's backup is not where the server keeps its database but in this computer's backup
    // folder: the user is told where, long enough to read it.
    if (RemoteDatabaseChosen())
        ShowInfo(FillPlaceholders(Preloz("Dialogs", "DBServerBackupCreatedIn"), {file}));
    else
        ShowBriefMainNotice(Preloz("Dialogs", "DBBackupCreated"), BackupCommands::kNoticeMilliseconds);
}

void mmSpravaZalohClick()
{
    QString source;
    {
        TfmZaloha window(DialogOwner());
        if (execModal(&window) != QDialog::Accepted)
            return;
        source = window.chosenBackup();
    }
    if (source.isEmpty())
        return;
    // The copy is made and checked beside the database while the database stays connected; only
    // a good copy replaces it. Otherwise the database stays as it was and the failure is told
    // instead of a restore. A stop leaves no copy; a copy not put in place ends the program, and
    // the connection has said why.
    std::optional<DatabaseReplacement> replacement;
    bool restored = false;
    if (!Acting::Run(QStringLiteral("CantRestoreDBBackup"),
                     [&] {
                         if (LongWork::run(
                                 nullptr, Preloz("Dialogs", "SavingData"),
                                 [&] { replacement.emplace(source, CopySteps(source, 0, 1)); },
                                 LongWork::Attach::None))
                             restored = PutInPlaceAndReload(*replacement);
                     }) ||
        !restored)
        return;
    ShowInfo(Preloz("Dialogs", "DBBackupRestored"));
}

} // namespace

namespace BackupCommands
{

Commands::Table commandTable()
{
    using namespace Commands;
    return {{
        {.name = mmVytvoritZalohu,
         .caption = LangKey{"MenuMain", "BackupDB"},
         .icon = 11,
         .enabled = DatabaseConnected,
         .run = mmVytvoritZalohuClick},
        {.name = mmSpravaZaloh,
         .caption = LangKey{"MenuMain", "BackupManagement"},
         .enabled = All({DatabaseConnected, LocalDatabase}),
         .run = mmSpravaZalohClick},
    }};
}

void registerCommands()
{
    Commands::registerTable(commandTable());
}

} // namespace BackupCommands
