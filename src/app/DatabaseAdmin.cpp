#include "app/DatabaseAdmin.h"

#include <exception>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "gui/BusyNotice.h"
#include "gui/CommandRules.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/DatabaseArchive.h"
#include "store/DatabaseCreation.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseMaintenance.h"
#include "store/LocalDatabase.h"

namespace
{

// Shows the closing text of a long command for a moment; the caller hides the notice after it.
void showDoneNotice(const QString& text)
{
    ShowMainNotice(text);
    QEventLoop loop;
    QTimer::singleShot(DatabaseAdmin::kDoneNoticeMilliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void runMaintenance()
{
    ShowMainNotice(Preloz("Dialogs", "CreatingBackup"));
    if (!CreateDatabaseBackup(Preloz("Other", "BeforeDBMaintenance"), false)) {
        HideMainNotice();
        return;
    }
    try {
        DeleteOrphanRows(Database::main(), [](const OrphanTable& table) {
            LongOperation::step();
            ShowMainNotice(Preloz("Dialogs", table.noticeKey));
        });
    } catch (const std::exception& e) {
        HideMainNotice();
        ShowStandardError("CantDoDBMaintenance", e);
        return;
    }
    if (!appContext().RemoteDatabase) {
        // The engine rebuilds the file only while nobody is attached to it; the current file is
        // replaced only by a rebuilt copy that opened.
        const QString file = LocalDatabasePath();
        const LocalCredentials credentials = LocalDatabaseCredentials();
        const QString workFolder =
            appContext().TempFolder.isEmpty() ? appContext().DataFolder : appContext().TempFolder;
        OdpojDBExecute();
        std::optional<VozlogError> failure;
        bool cancelled = false;
        try {
            RebuildDatabaseFile(file, workFolder, credentials.user, credentials.password,
                                LongOperation::step);
        } catch (const VozlogError& e) {
            failure = e;
        } catch (const LongOperation::Cancelled&) {
            cancelled = true; // the file is unchanged
        }
        const bool goOn = PripojDBExecute();
        if (!goOn) {
            HideMainNotice();
            return; // the program ends; the connection has said why
        }
        if (cancelled)
            throw LongOperation::Cancelled();
        if (failure) {
            HideMainNotice();
            ShowStandardError("CantDoDBMaintenance", *failure);
            return;
        }
        showDoneNotice(Preloz("Dialogs", "DBMaintenanceCompleted"));
    }
    HideMainNotice();
}

void UdrzbaDBExecute()
{
    const LongOperation::Scope operation;
    try {
        runMaintenance();
    } catch (const LongOperation::Cancelled&) {
        HideMainNotice(); // stopped for the end of the program: nothing was changed
    }
}

void mmZabalitDBClick()
{
    QString target = platform().getSaveFileName(DialogOwner(), Preloz("Dialogs", "ChooseFile"), QString(),
                                                Preloz("Dialogs", "7zFiles") + QStringLiteral(" (*.7z)"));
    if (target.isEmpty())
        return;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".7z");
    const LongOperation::Scope operation;
    const QString source = LocalDatabasePath();
    const qint64 total = SizeForProgress(source);
    const QString savingData = Preloz("Dialogs", "SavingData");
    ShowMainNotice(savingData + QStringLiteral("0%"));

    // The engine has written everything to the file once nobody is attached.
    OdpojDBExecute();
    std::optional<VozlogError> failure;
    bool cancelled = false;
    try {
        qint64 shownPercent = 0;
        WriteSevenZipArchive(source, QStringLiteral("vozlog.fdb"), target, [&](qint64 done) {
            LongOperation::step();
            const qint64 percent = done * 100 / total;
            if (percent != shownPercent) {
                shownPercent = percent;
                ShowMainNotice(savingData + QString::number(percent) + QStringLiteral(" %"));
            }
        });
    } catch (const VozlogError& e) {
        failure = e;
    } catch (const LongOperation::Cancelled&) {
        cancelled = true; // the archive's writer has left no file
    }
    // Connected again in every case, so that the next command finds the database.
    if (!PripojDBExecute() || cancelled) {
        HideMainNotice();
        return; // the program ends (the connection has said why when it failed)
    }
    if (failure) {
        HideMainNotice();
        ShowStandardError("CantCreateFile", *failure);
        return;
    }
    showDoneNotice(Preloz("Dialogs", "Done"));
    HideMainNotice();
}

void mmSmazatDBClick()
{
    if (AskYesNo(Preloz("Dialogs", "ConfirmDBDeletion"), Preloz("Dialogs", "DeleteDBQuestion"), 13) !=
        ResultYes)
        return;
    const ConnectionParams params = CurrentConnectionParams();
    OdpojDBExecute();
    try {
        DropDatabase(params);
    } catch (const std::exception& e) {
        PripojDBExecute(); // the database is still there
        ShowStandardError("CantDeleteDB", e);
        return;
    }
    if (MainWindowApi* window = mainWindow())
        window->refreshCommandStates();
    ShowInfo(Preloz("Dialogs", "VLWillBeRestarted"));
    // The new instance waits with "-delayed" until this one has gone, then offers a new database.
    if (platform().startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("-delayed")})) {
        EndProgramAfterFailure(); // through the main window's shut-down, as any end
        return;
    }
    // Without a new instance this one goes on without a database; the user starts it later.
    ShowError(Preloz("Dialogs", "CantRestartVL"));
}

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
    // A file that is refused (the current database itself, none of this program's) is refused
    // before the backup: there is nothing to back up for. The current database is replaced only
    // once the copy is known good; otherwise it stays connected and the failure is told instead
    // of the success.
    const LongOperation::Scope operation;
    try {
        DatabaseReplacement replacement(chosenFile, LongOperation::step);
        if (!CreateDatabaseBackup(Preloz("Other", "BeforeDBTransfer"), false))
            return false;
        LongOperation::step(); // the last moment at which stopping leaves everything as it was
        if (!replacement.putInPlace())
            return false; // the program ends; the connection has said why
    } catch (const std::exception& e) {
        ShowStandardError("CantGetDB", e);
        return false;
    } catch (const LongOperation::Cancelled&) {
        return false; // stopped for the end of the program: the current database is unchanged
    }
    ShowInfo(Preloz("Dialogs", "DBCopiedSet"));
    return true;
}

namespace DatabaseAdmin
{

Commands::Table commandTable()
{
    using namespace Commands;
    return {{
        // Only a local database is a file here to pack.
        {.name = mmZabalitDB,
         .caption = LangKey{"MenuMain", "CompressDB"},
         .icon = 97,
         .enabled = All({DatabaseConnected, LocalDatabase}),
         .run = mmZabalitDBClick},
        {.name = mmUdrzbaDB,
         .caption = LangKey{"MenuMain", "DBMaintenance"},
         .icon = 65,
         .enabled = DatabaseConnected,
         .run = UdrzbaDBExecute},
        // Shown only while Shift is held when the menu opens.
        {.name = mmSmazatDB,
         .caption = LangKey{"MenuMain", "DeleteDB"},
         .icon = 64,
         .flags = Hidden,
         .enabled = All({DatabaseConnected, LocalDatabase}),
         .run = mmSmazatDBClick},
        // The automatic backup before it needs the open database.
        {.name = mmPrevzitDBDir,
         .caption = LangKey{"MenuTools", "GetDBFromDir"},
         .enabled = All({DatabaseConnected, LocalDatabase}),
         .run = mmPrevzitDBDirClick},
    }};
}

void registerCommands()
{
    Commands::registerTable(commandTable());
}

} // namespace DatabaseAdmin
