// The commands that administer the database file, run as the menu runs them on a real embedded
// database in a temporary data folder.

#include <functional>
#include <memory>
#include <unistd.h>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "../store/SevenZipReader.h"
#include "DatabaseCommandWorld.h"
#include "FinderDriver.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "app/DatabaseAdmin.h"
#include "app/DatabaseConnection.h"
#include "app/FinderCommands.h"
#include "app/NoDatabaseStartup.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/DatabaseFile.h"

namespace
{

// What a file dialog was asked.
struct AskedDialog {
    // The dialog's title text, compared with the translated caption the command should ask with.
    QString caption;
    QString folder; // where it starts
    // The filter text exactly as passed, including the file patterns in parentheses.
    QString filter;
};

} // namespace

// Runs each database administration command through Commands::run against a fresh
// DatabaseCommandWorld. File dialogs, boxes and process starts are answered by script, and each
// test then checks the boxes shown, the backups written and the files left beside the database.
class TestDatabaseAdminCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enabledRules_data();
    void enabledRules();

    void takeOverFromFolder();
    void takeOverCancelled();
    void takeOverFailureKeepsTheDatabase_data();
    void takeOverFailureKeepsTheDatabase();
    void takeOverStopsWhenTheBackupFails();
    void takeOverThroughTheFinder_data();
    void takeOverThroughTheFinder();

    void maintenanceRebuildsTheDatabase();
    void maintenanceFailureKeepsTheDatabase_data();
    void maintenanceFailureKeepsTheDatabase();
    void maintenanceStopsWhenTheBackupFails();

    void deletionAnsweredNo();
    void deletionRestarts_data();
    void deletionRestarts();
    void deletionFailureKeepsTheDatabase();

    void compressionWritesTheArchive();
    void compressionCancelled();
    void compressionFailureReconnects();

private:
    // Records the caption and filter of the open or save dialog and answers with `answer`.
    void answerFileDialog(bool save, const QString& answer);

    // Rebuilt in init and dropped in cleanup, so each test starts from its own data folder and
    // database holding only "A-car".
    std::unique_ptr<DatabaseCommandWorld> m_world;
    // Collects every program start the command asks for; the deletion tests read it.
    std::unique_ptr<DesktopRecorder> m_desktop;
    // Filled by the handler that answerFileDialog installs and cleared in init, so its size counts
    // the dialogs of one test only.
    QList<AskedDialog> m_fileDialogs;
    int m_ends = 0;                     // program ends asked for
    std::function<void()> m_programEnd; // the program's way to end, while a test counts the ends
};

void TestDatabaseAdminCommands::init()
{
    // The world is built before the commands are registered, so the commands find a connected
    // database when a test runs them.
    m_world = std::make_unique<DatabaseCommandWorld>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_fileDialogs.clear();
    m_ends = 0;
    // Registered in every test, so Commands::run and Commands::enabled know the administration
    // command names.
    DatabaseAdmin::registerCommands();
}

void TestDatabaseAdminCommands::cleanup()
{
    // Clears the global finder hook so that a value set during one test is not seen by the next.
    NoDatabaseStartup::databaseFinder() = nullptr;
    // std::exchange hands back the saved end hook and empties the member in one step, so the hook
    // is restored only once and only after a test replaced it.
    if (m_programEnd)
        SetEndAfterFailure(std::exchange(m_programEnd, nullptr));
    m_desktop.reset();
    m_world.reset();
}

void TestDatabaseAdminCommands::answerFileDialog(bool save, const QString& answer)
{
    // Captures `answer` by value, so the handler keeps returning it after this call has returned;
    // each call records what was asked before answering.
    auto handler = [this, answer](QWidget*, const QString& caption, const QString& folder,
                                  const QString& filter) {
        m_fileDialogs.append({caption, folder, filter});
        return answer;
    };
    // Only the chosen hook is replaced, so a command that asked for the other kind of dialog would
    // not be recorded and m_fileDialogs would stay empty.
    if (save)
        platform().getSaveFileName = handler;
    else
        platform().getOpenFileName = handler;
}

void TestDatabaseAdminCommands::enabledRules_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QStringList>("enabled");
    // The four administration commands this file tests; with a local, connected database all of
    // them must be enabled.
    const QStringList all{Commands::mmPrevzitDBDir, Commands::mmUdrzbaDB, Commands::mmSmazatDB,
                          Commands::mmZabalitDB};
    QTest::newRow("local, connected") << true << false << all;
    // Without a connection none of them may be enabled.
    QTest::newRow("local, not connected") << false << false << QStringList();
    // A server's database is only maintained: its file is not here to take over or delete.
    QTest::newRow("server, connected") << true << true << QStringList{Commands::mmUdrzbaDB};
}

void TestDatabaseAdminCommands::enabledRules()
{
    QFETCH(bool, connected);
    QFETCH(bool, remote);
    QFETCH(QStringList, enabled);
    m_world->window.connected = connected;
    SetRemoteDatabaseChosen(remote);
    QStringList actual;
    // The list collects every registered name that is enabled, in the order registeredNames gives.
    // Only `enabled` is sorted before the compare, so the check also relies on that order being
    // sorted.
    for (const QString& name : Commands::registeredNames())
        if (Commands::enabled(name))
            actual << name;
    enabled.sort();
    QCOMPARE(actual, enabled);
}

void TestDatabaseAdminCommands::takeOverFromFolder()
{
    // The source gets the same file name as the current database, in a sibling folder "other"
    // under the data folder.
    const QString other = m_world->env.dataFolder() + QStringLiteral("other/vozlog.fdb");
    QVERIFY(QDir().mkpath(m_world->env.dataFolder() + QStringLiteral("other")));
    InstallNewDatabase(other);
    {
        // The attachment lives only in this block, so it is closed before the command opens the
        // same file.
        Database peek(QStringLiteral("other"));
        peek.open(ParamsFor(other));
        // The source holds "B-car" instead of "A-car", so vehicles() shows whether its contents
        // replaced the current ones.
        Exec(peek, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'B-car')"));
    }
    // The source's bytes are read before the command runs, so that its size can be compared
    // afterwards.
    const QByteArray otherBytes = [&] {
        QFile file(other);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    answerFileDialog(false, other);

    // Commands::run returns true in the cancelled and refused tests as well, so the outcome is
    // checked through boxes, files and rows.
    QVERIFY(Commands::run(Commands::mmPrevzitDBDir));

    QCOMPARE(m_fileDialogs.size(), 1);
    QCOMPARE(m_fileDialogs[0].caption, Preloz("Dialogs", "ChooseDBFile"));
    // The filter matches the database file name in lower and upper case.
    QCOMPARE(m_fileDialogs[0].filter, Preloz("Dialogs", "VLDBFiles") + " (vozlog.fdb VOZLOG.FDB)");
    QCOMPARE(m_world->dialogs.texts(),
             QStringList({Preloz("Dialogs", "DBBackupCreated"), Preloz("Dialogs", "DBCopiedSet")}));
    QCOMPARE(m_world->dialogs.shown[1].className, QStringLiteral("TfmInfo"));
    QVERIFY(Database::main().isOpen());
    // The database path stays the same: the chosen file's contents are brought to the usual place,
    // and the path is not switched to the chosen file.
    QCOMPARE(Database::main().params().databaseName, m_world->dbPath());
    QCOMPARE(m_world->vehicles(), QStringList{"B-car"});
    QCOMPARE(m_world->window.vehicleReloads, 1);
    QCOMPARE(m_world->window.listReloads, 1);
    // The copy made before: one automatic backup describing the take-over.
    const QStringList backups = m_world->backupFiles();
    QCOMPARE(backups.size(), 1);
    QVERIFY2(backups[0].endsWith("-" + Preloz("Other", "BeforeDBTransfer") + "-.bkp"),
             qPrintable(backups[0]));
    // The chosen file stays where it was, unchanged; nothing is left beside the database.
    QCOMPARE(QFile(other).size(), qint64(otherBytes.size()));
    QCOMPARE(m_world->filesBesideDatabase(), QStringList{"vozlog.fdb"});
}

// An empty answer stands for a cancelled dialog: nothing is shown, nothing is backed up and
// "A-car" remains.
void TestDatabaseAdminCommands::takeOverCancelled()
{
    answerFileDialog(false, QString());

    QVERIFY(Commands::run(Commands::mmPrevzitDBDir));

    QCOMPARE(m_fileDialogs.size(), 1);
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QVERIFY(m_world->backupFiles().isEmpty());
    QCOMPARE(m_world->vehicles(), QStringList{"A-car"});
}

void TestDatabaseAdminCommands::takeOverFailureKeepsTheDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the current database itself") << "itself";
    QTest::newRow("the current database through a link") << "link";
    QTest::newRow("named vozlog.fdb but no database") << "text";
    QTest::newRow("another program's database") << "foreign";
    QTest::newRow("reading fails half-way") << "unreadable";
    QTest::newRow("gone") << "gone";
}

void TestDatabaseAdminCommands::takeOverFailureKeepsTheDatabase()
{
    QFETCH(QString, kind);
    // The link is made before anything else happens, so the check at the end proves the database
    // file was never replaced by another one.
    const QString sameFile = m_world->linkToDatabase();
    const QString folder = m_world->env.dataFolder() + QStringLiteral("other");
    QVERIFY(QDir().mkpath(folder));
    // The default path for every row except "itself" and "link"; for the other rows makeBadSource
    // puts the kind of bad source named by `kind` there.
    QString chosen = folder + QStringLiteral("/vozlog.fdb");
    if (kind == QLatin1String("itself")) {
        chosen = m_world->dbPath();
    } else if (kind == QLatin1String("link")) {
        chosen = sameFile;
    } else {
        DatabaseCommandWorld::makeBadSource(kind, chosen);
    }
    // A row added to the current database only, so any replacement would show up as a different
    // list of vehicles.
    m_world->addVehicle(QStringLiteral("B-car"));
    answerFileDialog(false, chosen);

    QVERIFY(Commands::run(Commands::mmPrevzitDBDir));

    // Refused before anything is done: no backup of the current database, only the reason.
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmError"));
    const QString text = m_world->dialogs.shown[0].text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantGetDB")), qPrintable(text));
    QVERIFY2(text.endsWith(Preloz("Dialogs", "RepeatOrContactAuthor")), qPrintable(text));
    // Only the foreign database names this particular reason; the other rows check just the start
    // and the end of the text.
    if (kind == QLatin1String("foreign"))
        QVERIFY2(text.contains(Preloz("Dialogs", "NotVozlogDatabase")), qPrintable(text));
    QVERIFY(m_world->backupFiles().isEmpty());
    QVERIFY(Database::main().isOpen());
    QCOMPARE(m_world->vehicles(), QStringList({"A-car", "B-car"}));
    QVERIFY(IsSameFile(m_world->dbPath(), sameFile));
    QCOMPARE(m_world->filesBesideDatabase(), QStringList{"vozlog.fdb"});
    // No reload of vehicles, because nothing was taken over.
    QCOMPARE(m_world->window.vehicleReloads, 0);
}

void TestDatabaseAdminCommands::takeOverStopsWhenTheBackupFails()
{
    const QString sameFile = m_world->linkToDatabase();
    m_world->blockBackups();
    const QString other = m_world->env.dataFolder() + QStringLiteral("other/vozlog.fdb");
    QVERIFY(QDir().mkpath(m_world->env.dataFolder() + QStringLiteral("other")));
    InstallNewDatabase(other);

    // Called directly rather than through the menu, so its false result on a failed backup can be
    // checked.
    QVERIFY(!TakeOverDatabase(other));

    // Only the backup's own message.
    QCOMPARE(WithReasonsMarked(m_world->dialogs.texts()),
             QStringList{StandardErrorMarked("CantBackupDBActionTerminate")});
    QVERIFY(Database::main().isOpen());
    QCOMPARE(m_world->vehicles(), QStringList{"A-car"});
    QVERIFY(IsSameFile(m_world->dbPath(), sameFile));
}

void TestDatabaseAdminCommands::maintenanceRebuildsTheDatabase()
{
    m_world->addVehicle(QStringLiteral("B-car"));
    Exec(Database::main(),
         QStringLiteral("INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, "
                        "cena_za_l) VALUES (gen_id(gid_tankovani,1), 1, '2024-01-01', 100, 10, 1, 10)"));
    const QString sameFile = m_world->linkToDatabase();
    // The one box of the maintenance comes once all its work has returned: the file rebuilt, the
    // database connected again.
    bool afterTheWork = false;
    // The answer runs while the box is shown, so it records the state at that moment, not the
    // state after run returns.
    m_world->dialogs.answer([&](QDialog*) {
        // A rebuilt file is a new file, so the path no longer names the same file as the link made
        // earlier.
        afterTheWork = Database::main().isOpen() && !IsSameFile(m_world->dbPath(), sameFile);
        return int(ResultOk);
    });

    QVERIFY(Commands::run(Commands::mmUdrzbaDB));

    QStringList expected{Preloz("Dialogs", "CreatingBackup")};
    // The progress texts in the order expected: the backup first, then each check.
    for (const char* key : {"CheckingMaintenance", "CheckingInspections", "CheckingRepairs",
                            "CheckingExpirations", "CheckingExpenditures", "CheckingIncomes", "CheckingNotes",
                            "CheckingRideBook", "CheckingRefuelings"})
        expected << Preloz("Dialogs", key);
    QCOMPARE(m_world->progressTexts(), expected);
    // The backup and the end are told in one box.
    QCOMPARE(m_world->dialogs.texts(), QStringList{Preloz("Dialogs", "DBBackupCreated") + "\n" +
                                                   Preloz("Dialogs", "DBMaintenanceCompleted")});
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmInfo"));
    QVERIFY(afterTheWork);
    QVERIFY(m_world->window.notices.isEmpty());
    // A new file in place of the old one, with every row, connected again.
    QVERIFY(Database::main().isOpen());
    QVERIFY(!IsSameFile(m_world->dbPath(), sameFile));
    QCOMPARE(m_world->vehicles(), QStringList({"A-car", "B-car"}));
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM tankovani")).toInt(), 1);
    const QStringList backups = m_world->backupFiles();
    QCOMPARE(backups.size(), 1);
    QVERIFY2(backups[0].endsWith("-" + Preloz("Other", "BeforeDBMaintenance") + "-.bkp"),
             qPrintable(backups[0]));
    QCOMPARE(m_world->filesBesideDatabase(), QStringList{"vozlog.fdb"});
    // The work folder is left with no files, hidden ones included.
    QCOMPARE(QDir(appContext().TempFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestDatabaseAdminCommands::maintenanceFailureKeepsTheDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the backup cannot be written") << "backup";
    QTest::newRow("the restore cannot be written") << "restore";
}

void TestDatabaseAdminCommands::maintenanceFailureKeepsTheDatabase()
{
    QFETCH(QString, kind);
    if (kind == QLatin1String("backup")) {
        // The work folder is a regular file.
        QVERIFY(QDir(appContext().TempFolder).removeRecursively());
        QFile blocker(appContext().TempFolder.chopped(1));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    m_world->addVehicle(QStringLiteral("B-car"));
    const QString sameFile = m_world->linkToDatabase();

    {
        // The disk has no room for the rebuilt file.
        const FullDisk disk(kind == QLatin1String("restore") ? 0 : -1, m_world->dbPath());
        QVERIFY(Commands::run(Commands::mmUdrzbaDB));
    }

    // Two boxes: the first from the command before the failure, the second the error.
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    QCOMPARE(m_world->dialogs.shown[1].className, QStringLiteral("TfmError"));
    const QString text = m_world->dialogs.shown[1].text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantDoDBMaintenance")), qPrintable(text));
    QVERIFY2(text.endsWith(Preloz("Dialogs", "RepeatOrContactAuthor")), qPrintable(text));
    QVERIFY(!m_world->window.notices.contains(Preloz("Dialogs", "DBMaintenanceCompleted")));
    // No completion notice was shown, only the error.
    QVERIFY(!m_world->window.noticeShown);
    QVERIFY(Database::main().isOpen());
    QVERIFY(IsSameFile(m_world->dbPath(), sameFile));
    QCOMPARE(m_world->vehicles(), QStringList({"A-car", "B-car"}));
    QStringList beside = m_world->filesBesideDatabase();
    beside.removeAll(QStringLiteral("tmp")); // the blocker
    QCOMPARE(beside, QStringList{"vozlog.fdb"});
}

void TestDatabaseAdminCommands::maintenanceStopsWhenTheBackupFails()
{
    m_world->blockBackups();
    const QString sameFile = m_world->linkToDatabase();

    // The work stops after the backup step: the progress shows CreatingBackup and nothing after
    // it.
    QVERIFY(Commands::run(Commands::mmUdrzbaDB));

    QCOMPARE(WithReasonsMarked(m_world->dialogs.texts()),
             QStringList{StandardErrorMarked("CantBackupDBActionTerminate")});
    QCOMPARE(m_world->progressTexts(), QStringList{Preloz("Dialogs", "CreatingBackup")});
    QVERIFY(m_world->window.notices.isEmpty());
    QVERIFY(Database::main().isOpen());
    QVERIFY(IsSameFile(m_world->dbPath(), sameFile));
}

void TestDatabaseAdminCommands::deletionAnsweredNo()
{
    QVERIFY(Commands::run(Commands::mmSmazatDB)); // no answer: No

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    // The confirmation box with its caption and question; with no scripted answer it answers No,
    // so the file stays and no process starts.
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmAnoNe"));
    QCOMPARE(m_world->dialogs.shown[0].caption, Preloz("Dialogs", "ConfirmDBDeletion"));
    QCOMPARE(m_world->dialogs.shown[0].text, Preloz("Dialogs", "DeleteDBQuestion"));
    QVERIFY(Database::main().isOpen());
    QVERIFY(QFile::exists(m_world->dbPath()));
    QVERIFY(m_desktop->startedProcesses.isEmpty());
}

void TestDatabaseAdminCommands::deletionRestarts_data()
{
    QTest::addColumn<bool>("started");
    QTest::newRow("the new instance starts") << true;
    QTest::newRow("the new instance cannot start") << false;
}

void TestDatabaseAdminCommands::deletionRestarts()
{
    QFETCH(bool, started);
    // The counter stands in for the program's end, and the previous hook is kept in m_programEnd
    // for cleanup to restore.
    m_programEnd = SetEndAfterFailure([this] { ++m_ends; });
    // Each start is recorded as the program followed by its arguments, and `started` decides
    // whether the start succeeds.
    platform().startDetached = [this, started](const QString& program, const QStringList& arguments) {
        m_desktop->startedProcesses.append(QStringList{program} + arguments);
        return started;
    };
    // Yes to the confirmation, so the file is dropped in both rows.
    m_world->dialogs.answer(ResultYes);

    QVERIFY(Commands::run(Commands::mmSmazatDB));

    QVERIFY(!QFile::exists(m_world->dbPath()));
    QVERIFY(!Database::main().isOpen());
    // The running program itself, never a name made up of its folder.
    const QList<QStringList> expectedStart{
        {QCoreApplication::applicationFilePath(), QStringLiteral("-delayed")}};
    QCOMPARE(m_desktop->startedProcesses, expectedStart);
    QStringList classes;
    for (const ShownDialog& dialog : m_world->dialogs.shown)
        classes << dialog.className;
    // In both rows the second box announces the restart before the start is tried.
    QCOMPARE(m_world->dialogs.shown[1].text, Preloz("Dialogs", "VLWillBeRestarted"));
    if (started) {
        QCOMPARE(classes, QStringList({"TfmAnoNe", "TfmInfo"}));
        // When the new instance starts, this instance ends exactly once.
        QCOMPARE(m_ends, 1);
    } else {
        // This one goes on without a database and says so.
        QCOMPARE(classes, QStringList({"TfmAnoNe", "TfmInfo", "TfmError"}));
        QCOMPARE(m_world->dialogs.shown[2].text, Preloz("Dialogs", "CantRestartVL"));
        QCOMPARE(m_ends, 0);
        // Without a database, the window state is refreshed at least once.
        QVERIFY(m_world->window.stateRefreshes > 0);
    }
}

void TestDatabaseAdminCommands::deletionFailureKeepsTheDatabase()
{
    // Another attachment holds the file: the engine refuses to drop it.
    Database other(QStringLiteral("other"));
    // The second attachment stays open until this test returns, so it holds the file during the
    // whole command.
    other.open(ParamsFor(m_world->dbPath()));
    m_world->dialogs.answer(ResultYes);

    QVERIFY(Commands::run(Commands::mmSmazatDB));

    // The confirmation, then the error; the database stays connected and no restart is tried.
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    QCOMPARE(m_world->dialogs.shown[1].className, QStringLiteral("TfmError"));
    QVERIFY2(m_world->dialogs.shown[1].text.startsWith(Preloz("Dialogs", "CantDeleteDB")),
             qPrintable(m_world->dialogs.shown[1].text));
    QVERIFY(Database::main().isOpen());
    QCOMPARE(m_world->vehicles(), QStringList{"A-car"});
    QVERIFY(m_desktop->startedProcesses.isEmpty());
}

void TestDatabaseAdminCommands::compressionWritesTheArchive()
{
    // The archive is read back with 7zz, so the test fails with a hint when 7zz is missing.
    QVERIFY2(HasSevenZip(), "7zz is missing: install the Debian package 7zip (tools/packages.txt)");
    const QString folder = m_world->env.dataFolder() + QStringLiteral("out");
    QVERIFY(QDir().mkpath(folder));
    // Without an extension the archive gets ".7z".
    answerFileDialog(true, folder + QStringLiteral("/packed"));

    QVERIFY(Commands::run(Commands::mmZabalitDB));

    QCOMPARE(m_fileDialogs.size(), 1);
    QCOMPARE(m_fileDialogs[0].caption, Preloz("Dialogs", "ChooseFile"));
    QCOMPARE(m_fileDialogs[0].filter, Preloz("Dialogs", "7zFiles") + " (*.7z)");
    // It starts in the export folder, made for it, not wherever the program was started.
    QCOMPARE(QDir(m_fileDialogs[0].folder).canonicalPath(), QDir(Settings::ExportFolder()).canonicalPath());
    QVERIFY(QFileInfo(Settings::ExportFolder()).isDir());
    // Only the archive is written into the chosen folder; no work files are left there, hidden
    // ones included.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"packed.7z"});
    const QString archive = folder + QStringLiteral("/packed.7z");
    // The archive holds exactly one entry, the database under its usual name.
    QCOMPARE(SevenZipItems(archive), QStringList{"vozlog.fdb"});
    // The packed database opens with its rows.
    const QString unpacked = folder + QStringLiteral("/unpacked.fdb");
    {
        QFile file(unpacked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The entry is extracted to its own file, so it can be opened apart from the running
        // database.
        file.write(SevenZipExtract(archive, QStringLiteral("vozlog.fdb")));
    }
    {
        Database peek(QStringLiteral("peek"));
        peek.open(ParamsFor(unpacked));
        QCOMPARE(Scalar(peek, QStringLiteral("SELECT nazev FROM auta")).toString().trimmed(),
                 QStringLiteral("A-car"));
    }
    const QString saving = Preloz("Dialogs", "SavingData");
    const QStringList progress = m_world->progressTexts();
    QVERIFY(progress.size() >= 2);
    // The first and last progress texts are checked exactly as the command writes them, spacing
    // included.
    QCOMPARE(progress.first(), saving + "0%");
    QCOMPARE(progress.last(), saving + "100 %");
    // The end is told in a box that names the archive, once the work is over.
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmInfo"));
    // The archive path is put into the text with native separators.
    QCOMPARE(m_world->dialogs.shown[0].text,
             FillPlaceholders(Preloz("Dialogs", "DBCompressedInto"), {QDir::toNativeSeparators(archive)}));
    QVERIFY(!m_world->window.noticeShown);
    QVERIFY(Database::main().isOpen());
    QCOMPARE(m_world->vehicles(), QStringList{"A-car"});
}

void TestDatabaseAdminCommands::compressionCancelled()
{
    // An empty save answer cancels the command: no progress is reported and no notice is given.
    answerFileDialog(true, QString());

    QVERIFY(Commands::run(Commands::mmZabalitDB));

    QCOMPARE(m_fileDialogs.size(), 1);
    QVERIFY(m_world->progressTexts().isEmpty());
    QVERIFY(m_world->window.notices.isEmpty());
    QVERIFY(Database::main().isOpen());
}

void TestDatabaseAdminCommands::compressionFailureReconnects()
{
    // Below a regular file no folder can be made, not even by root.
    const QString blocker = m_world->env.dataFolder() + QStringLiteral("blocker");
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The archive path lies below the blocker file, so the archive cannot be created there.
    answerFileDialog(true, blocker + QStringLiteral("/packed.7z"));

    QVERIFY(Commands::run(Commands::mmZabalitDB));

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmError"));
    const QString text = m_world->dialogs.shown[0].text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantCreateFile")), qPrintable(text));
    QVERIFY2(text.endsWith(Preloz("Dialogs", "RepeatOrContactAuthor")), qPrintable(text));
    QVERIFY(!m_world->window.noticeShown);
    // After the failure the database is open again and still holds its rows.
    QVERIFY(Database::main().isOpen());
    QCOMPARE(m_world->vehicles(), QStringList{"A-car"});
}

void TestDatabaseAdminCommands::takeOverThroughTheFinder_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("confirmation");
    QTest::addColumn<QStringList>("vehicles");
    QTest::newRow("a found database, Yes") << "vozlog.fdb" << int(ResultYes) << QStringList{"B-car"};
    QTest::newRow("a found database, No") << "vozlog.fdb" << int(ResultNo) << QStringList{"A-car"};
    // Listed by the finder as a database, but it is the one in use: refused, nothing replaced.
    QTest::newRow("the current database") << "current" << int(ResultYes) << QStringList{"A-car"};
}

void TestDatabaseAdminCommands::takeOverThroughTheFinder()
{
    QFETCH(QString, chosen);
    QFETCH(int, confirmation);
    QFETCH(QStringList, vehicles);
    // The finder command is registered here only; the other tests use just the administration
    // commands.
    FinderCommands::registerCommands();
    QVERIFY(Commands::enabled(Commands::mmHledatDB));
    // Apart from the data folder, so that a search of either finds one database.
    QTemporaryDir stick;
    const QString found = stick.path() + QStringLiteral("/");
    // The found database holds "B-car", so a take-over shows up as a change in vehicles().
    InstallNewDatabase(found + QStringLiteral("vozlog.fdb"));
    {
        Database peek(QStringLiteral("found"));
        peek.open(ParamsFor(found + QStringLiteral("vozlog.fdb")));
        Exec(peek, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'B-car')"));
    }
    const bool current = chosen == QLatin1String("current");
    // The first scripted answer picks the file in the finder's box; the second answers the
    // confirmation that follows.
    m_world->dialogs.answer(current ? chooseIn(m_world->env.dataFolder(), QStringLiteral("vozlog.fdb"))
                                    : chooseIn(found, chosen));
    m_world->dialogs.answer(confirmation);

    QVERIFY(Commands::run(Commands::mmHledatDB));

    // The finder's box comes first and the confirmation second, in every row.
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmHledatDB"));
    QCOMPARE(m_world->dialogs.shown[1].caption, Preloz("Dialogs", "dlgSDBConfirmDBGet"));
    QVERIFY(Database::main().isOpen());
    QCOMPARE(m_world->vehicles(), vehicles);
    // With No, only those two boxes are shown and nothing is backed up or replaced.
    if (confirmation != ResultYes) {
        QCOMPARE(m_world->dialogs.shown.size(), 2);
        QVERIFY(m_world->backupFiles().isEmpty());
        return;
    }
    // The current database itself is refused before it would be backed up.
    QCOMPARE(m_world->backupFiles().size(), current ? 0 : 1);
    const QString last = m_world->dialogs.shown.last().text;
    if (current)
        QVERIFY2(last.startsWith(Preloz("Dialogs", "CantGetDB")), qPrintable(last));
    else
        QCOMPARE(last, Preloz("Dialogs", "DBCopiedSet"));
}

QTEST_MAIN(TestDatabaseAdminCommands)
#include "test_database_admin_commands.moc"
