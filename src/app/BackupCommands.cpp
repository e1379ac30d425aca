#include "app/BackupCommands.h"

#include <exception>

#include <QCoreApplication>
#include <QTimer>

#include "app/TfmZaloha.h"
#include "core/Commands.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "gui/CommandRules.h"
#include "gui/InputDialogs.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "store/Backup.h"
#include "store/DatabaseFile.h"

namespace
{

void showBriefNotice(const QString& text)
{
    MainWindowApi* window = mainWindow();
    if (!window)
        return;
    window->ZobrazPanel(text);
    QObject* context =
        window->widget() ? static_cast<QObject*>(window->widget()) : QCoreApplication::instance();
    QTimer::singleShot(BackupCommands::kNoticeMilliseconds, context, [] {
        if (MainWindowApi* current = mainWindow())
            current->SkryjPanel();
    });
}

void mmVytvoritZalohuClick()
{
    QString description;
    if (!InputQueryTranslated(Preloz("Dialogs", "dlgBMCaption"),
                              Preloz("Dialogs", "dlgBMEnterBkpDescription"), description) ||
        description.trimmed().isEmpty())
        description = Preloz("Other", "BackupDBUser");
    // A server's backup runs a while: a request to end the program waits for it.
    const LongOperation::Scope operation;
    if (!CreateDatabaseBackup(description, true))
        return; // it has said why
    showBriefNotice(Preloz("Dialogs", "DBBackupCreated"));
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
    // The current database is replaced only once the copy is known good; otherwise it is
    // connected again unchanged and the failure is told instead of a restore.
    const LongOperation::Scope operation;
    try {
        if (!PutDatabaseInPlace(source, LongOperation::step))
            return; // the program ends; the connection has said why
    } catch (const std::exception& e) {
        ShowStandardError("CantRestoreDBBackup", e);
        return;
    } catch (const LongOperation::Cancelled&) {
        return; // stopped for the end of the program while copying: the database is unchanged
    }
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
