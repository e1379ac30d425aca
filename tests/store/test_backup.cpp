// Backup copies of the local database: names, content, pruning, failures, the split of a server
// location and the silent copy at start.

#include <memory>
#include <unistd.h>

#include <QDir>
#include <QTest>

#include "StoreFixtures.h"
#include "TestEnvironment.h"
#include "core/AppContext.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/DatabaseFile.h"
#include "store/FirebirdService.h"
#include "store/LocalDatabase.h"

namespace
{

const QDateTime kNow(QDate(2024, 5, 6), QTime(7, 8, 9));

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileNames_data();
    void fileNames();
    void copyOfTheDatabase();
    void pruning_data();
    void pruning();
    void listsBothKindsNewestFirst();
    void unreadableFolder();
    void failures_data();
    void failures();
    void serverLocations_data();
    void serverLocations();
    void startupCopyIsSilent();
    void consistentCopyWhileWriting();
    void lockEndsOnEveryPath_data();
    void lockEndsOnEveryPath();
    void leftoverBackupStateEnds_data();
    void leftoverBackupStateEnds();

private:
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }
    // A file in the backup folder, `age` hours older than now.
    void oldCopy(const QString& name, int age);
    QStringList backupFiles() const;
    QStringList filesBesideDatabase() const;
    int backupState()
    {
        return Scalar(Database::main(), "SELECT mon$backup_state FROM mon$database").toInt();
    }

    std::unique_ptr<TestEnvironment> m_env;
    // BackupDatabase, keeping what the user would be told.
    bool backUp(const QString& description, bool byUser)
    {
        const BackupOutcome outcome = BackupDatabase(description, byUser);
        m_notices += outcome.notices;
        return outcome.made;
    }
    StoreNotices m_notices;
};

void TestBackup::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_notices.clear();
    setNow(kNow);
    InstallNewDatabase(dbPath());
    QVERIFY(PripojDBExecute());
    Exec(Database::main(),
         QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'A-car')"));
}

void TestBackup::cleanup()
{
    OdpojDBExecute();
    m_env.reset();
}

void TestBackup::oldCopy(const QString& name, int age)
{
    QDir().mkpath(BackupFolder());
    QFile file(BackupFolder() + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old copy");
    QVERIFY(file.flush()); // written before the time is set, so the write does not touch it again
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * age),
                             QFileDevice::FileModificationTime));
}

QStringList TestBackup::backupFiles() const
{
    QStringList files = QDir(BackupFolder()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    return files;
}

void TestBackup::fileNames_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("automatic") << "Before import" << false
                               << "Vozlog (06-05-2024 07-08-09) -Before import-.bkp";
    QTest::newRow("by the user") << "mine" << true << "Vozlog (06-05-2024 07-08-09) -mine-.bak";
    QTest::newRow("empty description") << "" << true << "Vozlog (06-05-2024 07-08-09) --.bak";
    QTest::newRow("separators") << "a/b\\c" << false << "Vozlog (06-05-2024 07-08-09) -a_b_c-.bkp";
    QTest::newRow("climbing out") << "../../etc/x" << false << "Vozlog (06-05-2024 07-08-09) -___etc_x-.bkp";
    QTest::newRow("control characters")
        << QString("a\nb\tc") << false << "Vozlog (06-05-2024 07-08-09) -a_b_c-.bkp";
    QTest::newRow("Czech text") << "Před převodem" << false
                                << "Vozlog (06-05-2024 07-08-09) -Před převodem-.bkp";
}

void TestBackup::fileNames()
{
    QFETCH(QString, description);
    QFETCH(bool, byUser);
    QFETCH(QString, fileName);
    QCOMPARE(LocalBackupFileName(kNow, description, byUser), fileName);

    QVERIFY(backUp(description, byUser));
    // The copy lands in the backup folder under that name, never anywhere else.
    QCOMPARE(backupFiles(), QStringList{fileName});
    QStringList besideDatabase = QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::Hidden);
    besideDatabase.removeAll(QStringLiteral("vozlog.ini"));
    QCOMPARE(besideDatabase, QStringList{"vozlog.fdb"});
}

void TestBackup::copyOfTheDatabase()
{
    // A copy of the file as it is (compared while nothing writes to it).
    OdpojDBExecute();
    QVERIFY(backUp(QStringLiteral("first"), false));
    const QString automatic = BackupFolder() + LocalBackupFileName(kNow, QStringLiteral("first"), false);
    QCOMPARE(FileContent(automatic), FileContent(dbPath()));
    QVERIFY(PripojDBExecute());
    // An automatic copy reports itself; the copy opens as a database of its own.
    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(m_notices[0].kind, StoreNotice::Kind::Information);
    QCOMPARE(m_notices[0].text, Preloz("Dialogs", "DBBackupCreated"));
    {
        Peek peek(automatic);
        QCOMPARE(peek.column(QStringLiteral("SELECT nazev FROM auta")), QStringList{"A-car"});
    }

    // A copy by the user says nothing; a second copy in the same second replaces the first, and
    // a copy of the open database holds what was committed.
    Exec(Database::main(),
         QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'B-car')"));
    QVERIFY(backUp(QStringLiteral("first"), false));
    QVERIFY(backUp(QStringLiteral("mine"), true));
    QCOMPARE(m_notices.size(), 2);
    QCOMPARE(backupFiles(), QStringList({LocalBackupFileName(kNow, QStringLiteral("first"), false),
                                         LocalBackupFileName(kNow, QStringLiteral("mine"), true)}));
    Peek peek(automatic);
    QCOMPARE(peek.column(QStringLiteral("SELECT nazev FROM auta ORDER BY id")),
             QStringList({"A-car", "B-car"}));
}

void TestBackup::pruning_data()
{
    QTest::addColumn<QString>("kept"); // [obecne] PocetZaloh; "" = absent
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<QStringList>("remaining");

    const QString made = LocalBackupFileName(kNow, QStringLiteral("new"), false);
    const QString madeByUser = LocalBackupFileName(kNow, QStringLiteral("new"), true);
    const QStringList user = {"u1.bak", "u2.bak"};
    const QStringList all = {"a1.bkp", "a2.bkp", "a3.bkp", "a4.bkp", "a5.bkp"};
    QTest::newRow("three kept") << "3" << false << QStringList({made, "a1.bkp", "a2.bkp"}) + user;
    QTest::newRow("one kept") << "1" << false << QStringList{made} + user;
    QTest::newRow("setting absent") << "" << false << QStringList{made} + all + user;
    QTest::newRow("zero keeps all") << "0" << false << QStringList{made} + all + user;
    QTest::newRow("copy by the user prunes nothing") << "3" << true << QStringList{madeByUser} + all + user;
}

void TestBackup::pruning()
{
    QFETCH(QString, kept);
    QFETCH(bool, byUser);
    QFETCH(QStringList, remaining);
    // a1 is the newest of the old copies, a5 the oldest; the user's copies are older still.
    for (int i = 1; i <= 5; ++i)
        oldCopy(QStringLiteral("a%1.bkp").arg(i), i);
    oldCopy(QStringLiteral("u1.bak"), 10);
    oldCopy(QStringLiteral("u2.bak"), 11);
    if (!kept.isEmpty())
        m_env->settings().WriteString("obecne", "PocetZaloh", kept);

    QVERIFY(backUp(QStringLiteral("new"), byUser));

    remaining.sort();
    QCOMPARE(backupFiles(), remaining);
}

void TestBackup::listsBothKindsNewestFirst()
{
    oldCopy(QStringLiteral("old.bkp"), 3);
    oldCopy(QStringLiteral("older.bak"), 4);
    oldCopy(QStringLiteral("other.bxy"), 1);
    oldCopy(QStringLiteral("not a copy.txt"), 2);
    oldCopy(QStringLiteral("long.bkpx"), 2);
    oldCopy(QStringLiteral("vozlog (01-01-2024 00-00-00) -srv-.fbk"), 5); // a server's backup
    QStringList all;
    for (const QFileInfo& file : ListBackups(true))
        all << file.fileName();
    QCOMPARE(all,
             QStringList({"other.bxy", "old.bkp", "older.bak", "vozlog (01-01-2024 00-00-00) -srv-.fbk"}));
    // Only automatic copies are pruned.
    QCOMPARE(ListBackups(false).size(), 1);
}

void TestBackup::unreadableFolder()
{
    if (geteuid() == 0)
        QSKIP("Read rights do not bind root");
    oldCopy(QStringLiteral("a1.bkp"), 1);
    oldCopy(QStringLiteral("a2.bkp"), 2);
    m_env->settings().WriteInteger("obecne", "PocetZaloh", 1);
    QVERIFY(QFile::setPermissions(BackupFolder(), QFile::WriteOwner | QFile::ExeOwner));

    QVERIFY_THROWS_EXCEPTION(FileError, ListBackups(true));
    // The copy is made; the copies it cannot see are left alone.
    QVERIFY(backUp(QStringLiteral("new"), false));
    QVERIFY(QFile::setPermissions(BackupFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(backupFiles(),
             QStringList({LocalBackupFileName(kNow, QStringLiteral("new"), false), "a1.bkp", "a2.bkp"}));
}

void TestBackup::failures_data()
{
    QTest::addColumn<QString>("broken");

    QTest::newRow("backup folder cannot be made") << "folder";
    QTest::newRow("database file missing") << "database";
}

void TestBackup::failures()
{
    QFETCH(QString, broken);
    if (broken == QLatin1String("folder")) {
        // Below a regular file no folder can be made, not even by root.
        const QString blocker = m_env->dataFolder() + QStringLiteral("blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        m_env->settings().WriteString("adresare", "zalohy", blocker + QStringLiteral("/backup"));
    } else {
        m_env->settings().WriteString("adresare", "databaze",
                                      m_env->dataFolder() + QStringLiteral("elsewhere/"));
    }
    Database& db = Database::main();
    {
        // Work the caller had begun is abandoned with the failed backup; its commit says so
        // instead of writing half of it.
        Transaction work(db);
        Exec(db, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'unsaved')"));

        QVERIFY(!backUp(QStringLiteral("x"), false));

        QCOMPARE(WithReasonsMarked(NoticeTexts(m_notices)),
                 QStringList{StandardErrorMarked("CantBackupDBActionTerminate")});
        QCOMPARE(DatabaseErrorOf([&] { work.commit(); }), Preloz("Dialogs", "TransactionAbandoned"));
    }
    QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM auta")).toInt(), 1);
    QStringList left = QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("blocker"));
    QCOMPARE(left, QStringList({"vozlog.fdb", "vozlog.ini"}));
}

void TestBackup::serverLocations_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("backupFile");

    QTest::newRow("server and Windows path") << "srv:C:\\data\\vozlog.fdb" << true << "srv"
                                             << "C:\\data\\vozlog (06-05-2024 07-08-09) -d-.fbk";
    QTest::newRow("UNC form") << "\\\\srv\\C:\\data\\vozlog.fdb" << true << "srv"
                              << "C:\\data\\vozlog (06-05-2024 07-08-09) -d-.fbk";
    QTest::newRow("server and Linux path") << "srv:/var/lib/firebird/data/vozlog.fdb" << true << "srv"
                                           << "/var/lib/firebird/data/vozlog (06-05-2024 07-08-09) -d-.fbk";
    QTest::newRow("server with port") << "127.0.0.1/3051:/db.v2/vozlog" << true << "127.0.0.1/3051"
                                      << "/db.v2/vozlog (06-05-2024 07-08-09) -d-.fbk";
    QTest::newRow("local Windows path") << "C:\\data\\vozlog.fdb" << false << ""
                                        << "";
    QTest::newRow("local Linux path") << "/home/u/vozlog.fdb" << false << ""
                                      << "";
    QTest::newRow("no server name") << ":/home/u/vozlog.fdb" << false << ""
                                    << "";
}

void TestBackup::serverLocations()
{
    QFETCH(QString, location);
    QFETCH(bool, split);
    QFETCH(QString, server);
    QFETCH(QString, backupFile);
    ServerLocation result;
    QCOMPARE(SplitServerLocation(location, &result), split);
    if (split) {
        QCOMPARE(result.server, server);
        QCOMPARE(ServerBackupFileName(result.path, kNow, QStringLiteral("d")), backupFile);
    } else {
        // A database on a server whose location names no server: no backup and no message.
        SetRemoteDatabaseChosen(true);
        m_env->settings().WriteString("pripojeni", "RemDBLocation", location);
        QVERIFY(!backUp(QStringLiteral("d"), false));
        QVERIFY(m_notices.isEmpty());
        QVERIFY(!QDir(BackupFolder()).exists());
    }
}

void TestBackup::startupCopyIsSilent()
{
    for (int i = 1; i <= 3; ++i)
        oldCopy(QStringLiteral("a%1.bkp").arg(i), i);
    m_env->settings().WriteInteger("obecne", "PocetZaloh", 2);

    QVERIFY(CreateStartupBackup());
    QCOMPARE(backupFiles(),
             QStringList({LocalBackupFileName(kNow, Preloz("Other", "BackupDBAutomat"), false), "a1.bkp"}));

    m_env->settings().WriteString("adresare", "databaze", m_env->dataFolder() + QStringLiteral("elsewhere/"));
    QVERIFY(!CreateStartupBackup());
}

QStringList TestBackup::filesBesideDatabase() const
{
    QStringList files = QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QStringLiteral("vozlog.ini"));
    return files;
}

void TestBackup::consistentCopyWhileWriting()
{
    Database& db = Database::main();
    // The caller's own work stays running through the backup and is committed afterwards.
    Transaction pending(db);
    Exec(db, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'pending')"));

    // Another attachment writes while the file is being copied: rows and a change of rows that
    // already exist, in pages before and after the copy's position.
    Database writer(QStringLiteral("writer"));
    writer.open(LocalConnectionParams());
    int chunks = 0;
    const QString copy = m_env->dataFolder() + QStringLiteral("snapshot.fdb");
    CopyDatabaseSnapshot(copy, [&] {
        if (chunks++ != 0)
            return;
        QCOMPARE(backupState(), 1);
        Transaction tx(writer);
        for (int i = 0; i < 200; ++i)
            Exec(writer,
                 QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'written')"));
        Exec(writer, QStringLiteral("UPDATE nazvy_paliv SET nazev = nazev || ' (changed)'"));
        tx.commit();
    });
    writer.close();
    QVERIFY(chunks > 1);
    pending.commit();
    QCOMPARE(backupState(), 0); // read in a new transaction: the monitoring tables are per transaction
    QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM auta")).toInt(), 202);

    // The engine finds nothing wrong in the copy, which holds what was committed when it began.
    const LocalCredentials credentials = LocalDatabaseCredentials();
    const ServiceTarget engine{QString(), credentials.user, credentials.password};
    QCOMPARE(DatabaseErrorOf([&] { ValidateDatabase(engine, copy); }), QStringLiteral("no error"));
    {
        Peek peek(copy);
        QCOMPARE(peek.column(QStringLiteral("SELECT nazev FROM auta")), QStringList{"A-car"});
        QCOMPARE(peek.scalar(QStringLiteral("SELECT COUNT(*) FROM nazvy_paliv WHERE nazev LIKE '%(changed)'"))
                     .toInt(),
                 0);
    }
    QCOMPARE(filesBesideDatabase(), QStringList({"snapshot.fdb", "vozlog.fdb"}));

    // Restoring such a copy brings that state back.
    QVERIFY(PutDatabaseInPlace(copy));
    QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM auta")).toInt(), 1);
}

void TestBackup::lockEndsOnEveryPath_data()
{
    QTest::addColumn<bool>("leftLocked"); // an earlier run ended during a copy
    QTest::addColumn<bool>("copyFails");

    QTest::newRow("copy fails") << false << true;
    QTest::newRow("lock left by an earlier run") << true << false;
    QTest::newRow("lock left, copy fails") << true << true;
}

void TestBackup::lockEndsOnEveryPath()
{
    QFETCH(bool, leftLocked);
    QFETCH(bool, copyFails);
    if (leftLocked) {
        Database earlier(QStringLiteral("earlier"));
        earlier.open(LocalConnectionParams());
        Exec(earlier, QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
    }
    QDir().mkpath(BackupFolder());
    const QString target = BackupFolder() + QStringLiteral("copy.bkp");

    const QString error = DatabaseErrorOf([&] {
        try {
            CopyDatabaseSnapshot(target, [&] {
                if (copyFails)
                    throw FileError(QStringLiteral("disk full"));
            });
        } catch (const FileError& e) {
            throw DatabaseError(e.message());
        }
    });

    QCOMPARE(error, copyFails ? QStringLiteral("disk full") : QStringLiteral("no error"));
    QCOMPARE(backupState(), 0);
    QCOMPARE(filesBesideDatabase(), QStringList{"vozlog.fdb"});
    QCOMPARE(backupFiles(), copyFails ? QStringList() : QStringList{"copy.bkp"});
}

void TestBackup::leftoverBackupStateEnds_data()
{
    QTest::addColumn<bool>("leftLocked"); // a program ended during a copy
    QTest::newRow("left in backup state") << true;
    QTest::newRow("normal") << false;
}

// A program killed during a copy leaves the file in the engine's backup state, every later change
// in the difference file beside it; the start's step merges them back, and the main file opens on
// its own again (moved elsewhere, or restored from a file backup).
void TestBackup::leftoverBackupStateEnds()
{
    QFETCH(bool, leftLocked);
    if (leftLocked) {
        Exec(Database::main(), QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
        QCOMPARE(backupState(), 1);
    }
    // Written while held: into the difference file only.
    Exec(Database::main(),
         QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'B-car')"));
    OdpojDBExecute(); // as a kill leaves it: no END BACKUP
    QCOMPARE(filesBesideDatabase().contains(QStringLiteral("vozlog.fdb.delta")), leftLocked);

    QCOMPARE(EndLeftoverBackupState(), leftLocked);

    QCOMPARE(filesBesideDatabase(), QStringList{"vozlog.fdb"});
    const QString moved = m_env->dataFolder() + QStringLiteral("elsewhere/vozlog.fdb");
    QVERIFY(QDir().mkpath(QFileInfo(moved).absolutePath()));
    QVERIFY(QFile::copy(dbPath(), moved));
    Database alone(QStringLiteral("alone"));
    ConnectionParams params = LocalConnectionParams();
    params.databaseName = moved;
    QCOMPARE(DatabaseErrorOf([&] { alone.open(params); }), QStringLiteral("no error"));
    QCOMPARE(Scalar(alone, QStringLiteral("SELECT mon$backup_state FROM mon$database")).toInt(), 0);
    QCOMPARE(Scalar(alone, QStringLiteral("SELECT COUNT(*) FROM auta WHERE nazev = 'B-car'")).toInt(), 1);
    alone.close();
    QVERIFY(PripojDBExecute());
}

QTEST_MAIN(TestBackup)
#include "test_backup.moc"
