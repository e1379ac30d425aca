// "Create database backup" and "Backup management" run as the menu runs them, on a real
// embedded database in a temporary data folder.

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QtTest>

#include "DatabaseCommandWorld.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "app/BackupCommands.h"
#include "app/TfmZaloha.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "store/Backup.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/DatabaseFile.h"
#include "store/FirebirdService.h"
#include "store/LocalDatabase.h"

namespace
{

// Every row of every table.
QMap<QString, QList<QVariantMap>> allRows()
{
    // Maps each user table of the main database to all of its rows as maps. Comparing two
    // snapshots with == checks that a restore brought back exactly the earlier content.
    QMap<QString, QList<QVariantMap>> rows;
    for (const QString& table : Catalogue::UserTables(Database::main()))
        rows.insert(table, Rows(Database::main(), QStringLiteral("SELECT * FROM \"%1\"").arg(table)));
    return rows;
}

} // namespace

// Runs the backup and backup-management commands through Commands::run, with dialogs answered in
// advance through m_world's scripted dialogs, and checks files, rows, dialogs and window reloads.
class TestBackupCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enabledRules_data();
    void enabledRules();
    void backupOnDemand_data();
    void backupOnDemand();
    void backupFailureSaysWhyOnce_data();
    void backupFailureSaysWhyOnce();
    void backupThenRestore();
    void restoreFailureKeepsTheDatabase_data();
    void restoreFailureKeepsTheDatabase();
    void closingTheWindowRestoresNothing();
    void serverBackupSaysWhereItIs();
    void serverBackupListedAndRestored();

private:
    // Answers the description dialog: types the text and clicks OK, or Cancel when null.
    void describe(const QString& text);
    // Answers the backup window: chooses the copy of that name and says Yes; `meanwhile` runs
    // once the window has closed with it.
    void choose(const QString& name, const std::function<void()>& meanwhile = {});

    // A new world is made for each test. It gives the database, the fake window, the dialog
    // answers and the folder helpers.
    std::unique_ptr<DatabaseCommandWorld> m_world;
};

// The backup commands are registered again for each test, into the command state of the new world.
void TestBackupCommands::init()
{
    m_world = std::make_unique<DatabaseCommandWorld>();
    BackupCommands::registerCommands();
}

void TestBackupCommands::cleanup()
{
    m_world.reset();
}

void TestBackupCommands::describe(const QString& text)
{
    // A null text clicks Cancel. An empty or blank text is still typed and OK clicked, which
    // backupOnDemand_data tells apart.
    m_world->dialogs.answer([text](QDialog* dialog) {
        if (text.isNull())
            dialog->findChild<QPushButton*>("btCancel")->click();
        else {
            dialog->findChild<QLineEdit*>("edValue")->setText(text);
            dialog->findChild<QPushButton*>("btOk")->click();
        }
        return dialog->result();
    });
}

void TestBackupCommands::choose(const QString& name, const std::function<void()>& meanwhile)
{
    // If no row has the name, the click happens with no row selected by this answer.
    m_world->dialogs.answer([name, meanwhile](QDialog* dialog) {
        auto* list = dialog->findChild<QTableWidget*>("lvBkp");
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->item(row, 0)->text() == name)
                list->selectRow(row);
        dialog->findChild<QPushButton*>("btZvolit")->click(); // asks; the next answer says Yes
        if (meanwhile)
            meanwhile();
        return dialog->result();
    });
    // Queued second, so it answers the question opened by btZvolit's click while the first answer
    // is still running.
    m_world->dialogs.answer(ResultYes);
}

void TestBackupCommands::enabledRules_data()
{
    // Creating a backup follows the connection alone, while backup management also needs the
    // database to be local.
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("remote");
    QTest::newRow("local, connected") << true << false;
    QTest::newRow("local, not connected") << false << false;
    QTest::newRow("server, connected") << true << true;
}

void TestBackupCommands::enabledRules()
{
    QFETCH(bool, connected);
    QFETCH(bool, remote);
    m_world->window.connected = connected;
    SetRemoteDatabaseChosen(remote);
    QCOMPARE(Commands::enabled(Commands::mmVytvoritZalohu), connected);
    QCOMPARE(Commands::enabled(Commands::mmSpravaZaloh), connected && !remote);
}

void TestBackupCommands::backupOnDemand_data()
{
    // The expected description names the file. Empty, blank and Cancel fall back to the translated
    // default, and characters that could climb out of the folder or that are controls turn into
    // underscores, as in "a\tb\x01" becoming "a_b_".
    QTest::addColumn<QString>("typed"); // null: Cancel
    QTest::addColumn<QString>("description");

    const QString byUser = Preloz("Other", "BackupDBUser");
    QTest::newRow("typed") << "Before the trip"
                           << "Before the trip";
    QTest::newRow("empty") << "" << byUser;
    QTest::newRow("blanks") << "   " << byUser;
    QTest::newRow("Cancel") << QString() << byUser;
    QTest::newRow("climbing out") << "../x"
                                  << "_x";
    QTest::newRow("a separator") << "/"
                                 << "_";
    QTest::newRow("control characters") << "a\tb\x01"
                                        << "a_b_";
}

void TestBackupCommands::backupOnDemand()
{
    QFETCH(QString, typed);
    QFETCH(QString, description);
    describe(typed);
    QElapsedTimer clock;
    clock.start();

    // run returns true for each outcome tested here, including Cancel. The outcome shows in the
    // dialogs and files.
    QVERIFY(Commands::run(Commands::mmVytvoritZalohu));

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].objectName, QStringLiteral("InputQueryTranslated"));
    QCOMPARE(m_world->dialogs.shown[0].caption, Preloz("Dialogs", "dlgBMNewBackupCaption"));
    QCOMPARE(m_world->dialogs.shown[0].text, Preloz("Dialogs", "dlgBMEnterBkpDescription"));
    // The time part of the name is the same as in every other expected name in this file.
    const QString name = QStringLiteral("Vozlog (06-05-2024 07-08-09) -%1-.bak").arg(description);
    QCOMPARE(m_world->backupFiles(), QStringList{name});
    // The copy goes only into the backup folder; nothing new appears beside the database.
    QCOMPARE(m_world->filesBesideDatabase(), QStringList{"vozlog.fdb"});
    // The busy notice says so for a second.
    QVERIFY(m_world->window.noticeShown);
    QCOMPARE(m_world->window.notice, Preloz("Dialogs", "DBBackupCreated"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_world->window.noticeShown, 5000);
    // The notice must stay at least nine tenths of kNoticeMilliseconds. If that were 1000 ms, it
    // must not vanish before 900 ms after the clock started.
    QVERIFY(clock.elapsed() >= BackupCommands::kNoticeMilliseconds * 9 / 10);
    // No dialog appears after the notice.
    QCOMPARE(m_world->dialogs.shown.size(), 1);
}

// One box, which says why; no copy, whole or cut, is left in the backup folder.
void TestBackupCommands::backupFailureSaysWhyOnce_data()
{
    QTest::addColumn<bool>("fullDisk"); // else the backup folder cannot be made
    QTest::newRow("full disk") << true;
    QTest::newRow("no backup folder") << false;
}

void TestBackupCommands::backupFailureSaysWhyOnce()
{
    QFETCH(bool, fullDisk);
    // Without a full disk, the failure is that the backup folder cannot be made.
    if (!fullDisk)
        m_world->blockBackups();
    describe(QStringLiteral("x"));
    {
        // Scoped so that the limit ends before the checks below look at the backup folder.
        const FullDisk disk(fullDisk ? 4096 : -1);
        QVERIFY(Commands::run(Commands::mmVytvoritZalohu));
    }

    // Exactly two dialogs are shown: the description question and one error for CantBackupDB with
    // its reason.
    QCOMPARE(
        WithReasonsMarked(m_world->dialogs.texts()),
        QStringList({Preloz("Dialogs", "dlgBMEnterBkpDescription"), StandardErrorMarked("CantBackupDB")}));
    QCOMPARE(m_world->dialogs.shown[1].className, QStringLiteral("TfmError"));
    if (fullDisk) {
        // With a full disk, the reason carries the system's text for ENOSPC, and no copy is left,
        // whole or cut.
        QVERIFY2(m_world->dialogs.shown[1].text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(m_world->dialogs.shown[1].text));
        QCOMPARE(m_world->backupFiles(), QStringList());
    }
    QVERIFY(m_world->window.notice.isEmpty());
}

void TestBackupCommands::backupThenRestore()
{
    describe(QStringLiteral("good"));
    QVERIFY(Commands::run(Commands::mmVytvoritZalohu));
    const QString backup = QStringLiteral("Vozlog (06-05-2024 07-08-09) -good-.bak");
    // The snapshot is taken right after the copy, so the restore must bring back exactly these
    // rows.
    const auto rowsThen = allRows();
    // Changes made after the copy.
    m_world->addVehicle(QStringLiteral("B-car"));
    Exec(Database::main(), QStringLiteral("UPDATE nazvy_paliv SET nazev = 'changed'"));
    Exec(Database::main(), QStringLiteral("UPDATE auta SET nazev = 'renamed' WHERE nazev = 'A-car'"));
    QCOMPARE(m_world->vehicles(), QStringList({"renamed", "B-car"}));
    // Cleared, so the dialogs counted below are only those of backup management.
    m_world->dialogs.shown.clear();

    choose(backup);
    QVERIFY(Commands::run(Commands::mmSpravaZaloh));

    QStringList classes;
    for (const ShownDialog& dialog : m_world->dialogs.shown)
        classes << dialog.className;
    // Backup management runs in this order: the backup window, the yes/no question, then the info
    // box saying the restore is done.
    QCOMPARE(classes, QStringList({"TfmZaloha", "TfmAnoNe", "TfmInfo"}));
    QCOMPARE(m_world->dialogs.shown[2].text, Preloz("Dialogs", "DBBackupRestored"));
    QVERIFY(Database::main().isOpen());
    // The restored database is reopened under the same path it had.
    QCOMPARE(Database::main().params().databaseName, m_world->dbPath());
    QCOMPARE(m_world->vehicles(), QStringList{"A-car"});
    QVERIFY(allRows() == rowsThen);
    // Each reload happens once after the restore.
    QCOMPARE(m_world->window.vehicleReloads, 1);
    QCOMPARE(m_world->window.listReloads, 1);
    // The copy stays, no backup of the replaced database is made, nothing is left beside it.
    QCOMPARE(m_world->backupFiles(), QStringList{backup});
    QCOMPARE(m_world->filesBesideDatabase(), QStringList{"vozlog.fdb"});
}

void TestBackupCommands::restoreFailureKeepsTheDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a database") << "text";
    QTest::newRow("reading fails half-way") << "unreadable";
    QTest::newRow("gone before the restore") << "gone";
}

void TestBackupCommands::restoreFailureKeepsTheDatabase()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(BackupFolder()));
    const QString name = QStringLiteral("chosen.bak");
    const QString path = BackupFolder() + name;
    // makeBadSource writes a file of the given kind at the chosen path.
    DatabaseCommandWorld::makeBadSource(kind, path);
    // For "gone", a real backup is made and renamed to chosen.bak. The file is then valid when the
    // window lists it, and meanwhile removes it after the window closes but before the restore.
    if (kind == QLatin1String("gone")) {
        describe(QStringLiteral("chosen"));
        QVERIFY(Commands::run(Commands::mmVytvoritZalohu));
        QVERIFY(QFile::rename(m_world->backupFiles().first().prepend(BackupFolder()), path));
    }
    m_world->addVehicle(QStringLiteral("B-car"));
    const auto rowsBefore = allRows();
    // A second name for the database file, taken before the restore. IsSameFile at the end shows
    // that the database file was never replaced.
    const QString sameFile = m_world->linkToDatabase();
    m_world->dialogs.shown.clear();

    choose(name, [&] {
        if (kind == QLatin1String("gone"))
            QVERIFY(QFile::remove(path));
    });
    QVERIFY(Commands::run(Commands::mmSpravaZaloh));

    // Three dialogs are shown: the backup window, the question, and one error.
    QCOMPARE(m_world->dialogs.shown.size(), 3);
    QCOMPARE(m_world->dialogs.shown[2].className, QStringLiteral("TfmError"));
    const QString text = m_world->dialogs.shown[2].text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantRestoreDBBackup")), qPrintable(text));
    QVERIFY2(text.endsWith(Preloz("Dialogs", "RepeatOrContactAuthor")), qPrintable(text));
    // The reason names the file the user chose, never the copy the program checked it in.
    QVERIFY2(text.contains(path), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String(".vozlog-")), qPrintable(text));
    QVERIFY(!m_world->dialogs.anyContains(Preloz("Dialogs", "DBBackupRestored")));
    QVERIFY(Database::main().isOpen());
    QCOMPARE(m_world->vehicles(), QStringList({"A-car", "B-car"}));
    QCOMPARE(m_world->filesBesideDatabase(), QStringList{"vozlog.fdb"});
    QVERIFY(allRows() == rowsBefore);
    // The database path still names the same file as the link.
    QVERIFY(IsSameFile(m_world->dbPath(), sameFile));
    // No reload happens because nothing was restored.
    QCOMPARE(m_world->window.vehicleReloads, 0);
}

void TestBackupCommands::closingTheWindowRestoresNothing()
{
    describe(QStringLiteral("kept"));
    QVERIFY(Commands::run(Commands::mmVytvoritZalohu));
    m_world->addVehicle(QStringLiteral("B-car"));
    m_world->dialogs.shown.clear();

    // With no answer queued, the window closes with nothing chosen and no question is asked.
    QVERIFY(Commands::run(Commands::mmSpravaZaloh)); // no answer: the window is closed

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->vehicles(), QStringList({"A-car", "B-car"}));
    QCOMPARE(m_world->backupFiles().size(), 1);
}

void TestBackupCommands::serverBackupSaysWhereItIs()
{
    // The server's backup comes into this computer's backup folder, not beside the database on
    // the server: the notice names the file, which is there whole.
    const TestServer server = FindTestServer();
    // Skipped, with the reason, when no test server can be found.
    if (!server.missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("No test server: ") + server.missing));
    ForwardedServerDatabase database(server);
    QVERIFY2(database.failure().isEmpty(), qPrintable(database.failure()));
    database.useIn(m_world->env.settings());
    OdpojDBExecute();
    SetRemoteDatabaseChosen(true);
    // Runs on every exit, including an early return from a failed QVERIFY, so the database is
    // disconnected again and the local database is chosen again.
    const auto local = qScopeGuard([] {
        OdpojDBExecute();
        SetRemoteDatabaseChosen(false);
    });
    QVERIFY(PripojDBExecute());
    ServerLocation location;
    QVERIFY(SplitServerLocation(database.params().databaseName, &location));
    // The expected local path is built from the server path, the world's kNow and the description,
    // the same way the command names its copy.
    const QString backup = BackupFolder() + ServerBackupLocalName(location.path, DatabaseCommandWorld::kNow,
                                                                  QStringLiteral("srv"));

    describe(QStringLiteral("srv"));
    QVERIFY(Commands::run(Commands::mmVytvoritZalohu));

    // Two dialogs: the description question and an info box naming where the copy is.
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    QCOMPARE(m_world->dialogs.shown[1].className, QStringLiteral("TfmInfo"));
    QCOMPARE(m_world->dialogs.shown[1].text,
             FillPlaceholders(Preloz("Dialogs", "DBServerBackupCreatedIn"), {backup}));
    QCOMPARE(m_world->backupFiles(), QStringList{QFileInfo(backup).fileName()});

    // Back on this computer, Backup management lists it and restores it in place of the local
    // database: the server's vehicle is in it.
    OdpojDBExecute();
    SetRemoteDatabaseChosen(false);
    // Reconnects to the local database, which the server copy then replaces.
    QVERIFY(PripojDBExecute());
    m_world->dialogs.shown.clear();
    choose(QFileInfo(backup).fileName());
    QVERIFY(Commands::run(Commands::mmSpravaZaloh));
    QCOMPARE(m_world->dialogs.shown.size(), 3);
    QCOMPARE(m_world->dialogs.shown[2].text, Preloz("Dialogs", "DBBackupRestored"));
    QCOMPARE(Database::main().params().databaseName, m_world->dbPath());
    QCOMPARE(m_world->vehicles(), QStringList{"Remote car"});
}

void TestBackupCommands::serverBackupListedAndRestored()
{
    // A backup in the engine's own format, as a server's backup is kept, beside a copy of the
    // user's: both are listed, and the chosen one is restored in place of the database.
    describe(QStringLiteral("copy"));
    QVERIFY(Commands::run(Commands::mmVytvoritZalohu));
    const QString copy = QStringLiteral("Vozlog (06-05-2024 07-08-09) -copy-.bak");
    const QString serverBackup = QStringLiteral("vozlog-test (06-05-2024 07-08-09) -srv-.fbk");
    const LocalCredentials credentials = LocalDatabaseCredentials();
    // Backed up through the engine's service with the local credentials, into the backup folder
    // under a .fbk name.
    BackupDatabase(ServiceTarget{QString(), credentials.user, credentials.password}, m_world->dbPath(),
                   BackupFolder() + serverBackup);
    const auto rowsThen = allRows();
    m_world->addVehicle(QStringLiteral("B-car"));
    m_world->dialogs.shown.clear();

    QStringList listed;
    // This answer only reads the names in lvBkp and rejects the window, so the first run restores
    // nothing.
    m_world->dialogs.answer([&listed](QDialog* dialog) {
        auto* list = dialog->findChild<QTableWidget*>("lvBkp");
        for (int row = 0; row < list->rowCount(); ++row)
            listed << list->item(row, 0)->text();
        return QDialog::Rejected;
    });
    QVERIFY(Commands::run(Commands::mmSpravaZaloh));
    // Sorted, so that only the set of names is checked, not the window's order.
    listed.sort();
    QCOMPARE(listed, (QStringList{copy, serverBackup}));

    choose(serverBackup);
    QVERIFY(Commands::run(Commands::mmSpravaZaloh));

    // Four dialogs: the backup window from the listing run, then the backup window, the question
    // and the info box from the restore.
    QCOMPARE(m_world->dialogs.shown.size(), 4);
    QCOMPARE(m_world->dialogs.shown[3].className, QStringLiteral("TfmInfo"));
    QCOMPARE(m_world->dialogs.shown[3].text, Preloz("Dialogs", "DBBackupRestored"));
    QVERIFY(Database::main().isOpen());
    QCOMPARE(m_world->vehicles(), QStringList{"A-car"});
    QVERIFY(allRows() == rowsThen);
    // Both files are still in the backup folder after the restore.
    QCOMPARE(m_world->backupFiles(), (QStringList{copy, serverBackup}));
    QCOMPARE(m_world->filesBesideDatabase(), QStringList{"vozlog.fdb"});
}

// Runs every test slot of TestBackupCommands under a Qt application object.
QTEST_MAIN(TestBackupCommands)
#include "test_backup_commands.moc"
