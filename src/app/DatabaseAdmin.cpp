#include "app/DatabaseAdmin.h"

#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/DatabaseConnection.h"
#include "app/ProgramEnd.h"
#include "core/Commands.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/CommandRules.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/StoreNoticeBoxes.h"
#include "output/ExportFiles.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/DatabaseArchive.h"
#include "store/DatabaseCreation.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseMaintenance.h"
#include "store/LocalDatabase.h"

namespace
{

// The backup before the maintenance and the clean-up of rows of vehicles that are gone, on the
// work's own attachment. What the backup has to tell goes to `backupNotices` once it is made, for
// the end of the maintenance to tell it with its own; a failure of the backup tells why after the
// work. Its outcome is Done when it ran to its end (and the backup was made: `backedUp`).
Acting::Tried cleanOrphanRows(StoreNotices& backupNotices, bool& backedUp)
{
    return Acting::Try(
        [&] {
            LongOperation::step();
            BackupOutcome backup = BackupDatabase(Preloz("Other", "BeforeDBMaintenance"), false);
            if (!backup.made) {
                ShowStoreNotices(backup.notices);
                return;
            }
            backedUp = true;
            backupNotices = std::move(backup.notices);
            const qsizetype tables = OrphanTables().size();
            qsizetype cleaned = 0;
            DeleteOrphanRows(Database::main(), [&](const OrphanTable& table) {
                LongOperation::Part().at(double(cleaned++) / double(tables),
                                         Preloz("Dialogs", table.noticeKey));
            });
        },
        Acting::AsLongWork{nullptr, Preloz("Dialogs", "CreatingBackup")});
}

// Tells once that the maintenance is complete, in one box with what its backup had to tell.
void tellMaintenanceCompleted(const StoreNotices& backupNotices)
{
    QStringList lines;
    StoreNotices others;
    for (const StoreNotice& notice : backupNotices) {
        if (notice.kind == StoreNotice::Kind::Information)
            lines << notice.text;
        else
            others << notice;
    }
    ShowStoreNotices(others);
    lines << Preloz("Dialogs", "DBMaintenanceCompleted");
    ShowInfo(lines.join(QLatin1Char('\n')));
}

// The rebuild of the local database file while nobody is attached to it: the current file is
// replaced only by a rebuilt copy that opened. The database is connected again in every case.
// True when the file was rebuilt; a failure has been shown (after what the backup had to tell).
bool rebuildDatabaseFile(const StoreNotices& backupNotices)
{
    const QString file = LocalDatabasePath();
    const LocalCredentials credentials = LocalDatabaseCredentials();
    const QString workFolder = MaintenanceWorkFolder();
    // The notice keeps the text of the last table cleaned while the file is rebuilt.
    const QString text = Preloz("Dialogs", OrphanTables().last().noticeKey);
    OdpojDBExecute();
    const Acting::Tried rebuilding = Acting::Try(
        [&] {
            // Half done once the engine's backup is written, all once the restore opened.
            int parts = 0;
            LongOperation::progress(0);
            RebuildDatabaseFile(file, workFolder, credentials.user, credentials.password,
                                [&] { LongOperation::Part().atRow(++parts, 2); });
        },
        Acting::AsLongWork{nullptr, text, LongWork::Attach::None});
    if (!ConnectDatabaseOrEnd())
        return false; // the program ends; the connection has said why
    if (rebuilding.failure) {
        ShowStoreNotices(backupNotices);
        rebuilding.failure.tell(QStringLiteral("CantDoDBMaintenance"));
        return false;
    }
    return rebuilding.outcome == Acting::Outcome::Done;
}

void UdrzbaDBExecute()
{
    StoreNotices backupNotices;
    bool backedUp = false;
    const Acting::Tried cleaning = cleanOrphanRows(backupNotices, backedUp);
    if (cleaning.failure) {
        // A backup that was made is told before the failure (a stop drops it).
        ShowStoreNotices(backupNotices);
        cleaning.failure.tell(QStringLiteral("CantDoDBMaintenance"));
        return;
    }
    if (cleaning.outcome != Acting::Outcome::Done || !backedUp)
        return;
    // An end asked for meanwhile comes first.
    if (ProgramEnd::requested())
        return;
    // A server rebuilds its files itself.
    if (!RemoteDatabaseChosen() && !rebuildDatabaseFile(backupNotices))
        return;
    // One box once all the work has returned, rather than the backup's in the middle of it.
    tellMaintenanceCompleted(backupNotices);
}

void mmZabalitDBClick()
{
    // The dialog starts in the export folder, made when missing (rather than wherever the program
    // was started from); one that cannot be made still leaves the user free to pick another.
    QString folder = Settings::ExportFolder();
    Acting::Quietly(QStringLiteral("CantCreateFile"), [&] { folder = PrepareExportFolder(); });
    QString target = platform().getSaveFileName(DialogOwner(), Preloz("Dialogs", "ChooseFile"), folder,
                                                Preloz("Dialogs", "7zFiles") + QStringLiteral(" (*.7z)"));
    if (target.isEmpty())
        return;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".7z");
    const QString source = LocalDatabasePath();
    const qint64 total = SizeForProgress(source);
    const QString savingData = Preloz("Dialogs", "SavingData");

    // The engine has written everything to the file once nobody is attached.
    OdpojDBExecute();
    // A failure leaves no file: the archive's writer removes what it began.
    const Acting::Tried packing = Acting::Try(
        [&] {
            LongOperation::Part().at(0);
            qint64 shownPercent = 0;
            WriteSevenZipArchive(source, QStringLiteral("vozlog.fdb"), target, [&](qint64 done) {
                const qint64 percent = done * 100 / total;
                QString text;
                if (percent != shownPercent) {
                    shownPercent = percent;
                    text = savingData + QString::number(percent) + QStringLiteral(" %");
                }
                LongOperation::Part().at(double(done) / double(total), text);
            });
        },
        Acting::AsLongWork{nullptr, savingData + QStringLiteral("0%"), LongWork::Attach::None});
    // Connected again in every case, so that the next command finds the database.
    if (!ConnectDatabaseOrEnd())
        return; // the program ends; the connection has said why
    if (packing.failure)
        packing.failure.tell(QStringLiteral("CantCreateFile"));
    else if (packing.outcome == Acting::Outcome::Done)
        ShowInfo(FillPlaceholders(Preloz("Dialogs", "DBCompressedInto"), {QDir::toNativeSeparators(target)}));
}

void mmSmazatDBClick()
{
    if (AskYesNo(Preloz("Dialogs", "ConfirmDBDeletion"), Preloz("Dialogs", "DeleteDBQuestion"), 13) !=
        ResultYes)
        return;
    const ConnectionParams params = CurrentConnectionParams();
    OdpojDBExecute();
    if (const Acting::Tried dropping = Acting::Try([&] { DropDatabase(params); }); dropping.failure) {
        ConnectDatabaseOrEnd(); // the database is still there
        dropping.failure.tell(QStringLiteral("CantDeleteDB"));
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
    std::optional<DatabaseReplacement> replacement;
    bool backedUp = false;
    bool taken = false;
    if (!Acting::Run(
            QStringLiteral("CantGetDB"),
            [&] {
                const bool done = LongWork::run(nullptr, Preloz("Dialogs", "SavingData"), [&] {
                    replacement.emplace(chosenFile, CopySteps(chosenFile, 0, 0.5));
                    LongOperation::progress(0.5, Preloz("Dialogs", "CreatingBackup"));
                    backedUp = CreateDatabaseBackup(Preloz("Other", "BeforeDBTransfer"), false);
                    LongOperation::step(); // the last moment at which stopping leaves everything as it was
                });
                // Stopped, or the backup has said why: the current database is unchanged. A copy not
                // put in place ends the program; the connection has said why.
                taken = done && backedUp && PutInPlaceAndReload(*replacement);
            }) ||
        !taken)
        return false;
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
