// The database on a Firebird server: connecting by "host:/path" and "host/port:/path", a refused
// login, a database the user may not read, the server backup, which comes into the backup folder
// for the owner only and which gbak restores. Long work on the server: tests/gui's
// test_remote_long_work.cpp. Needs the server that tools/fbserver-for-tests.sh starts; without it
// every test here is skipped, saying why.

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <QUuid>

#include "StoreFixtures.h"
#include "TestEnvironment.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/CryptAid.h"
#include "core/Ini.h"
#include "core/LongOperation.h"
#include "core/RunAndWait.h"
#include "core/TextAid.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/DatabaseCreation.h"
#include "store/StoreNotice.h"

class TestRemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connects_data();
    void connects();
    void wrongPasswordIsRefused();
    void databaseTheUserMayNotRead();
    void serverBackupRestoresWithGbak();
    void serverBackupFailure();

private:
    // A new database on the server with one vehicle; the program's settings point at it.
    // False (with the reason) when the server refuses, so one test fails instead of the program.
    bool createOnServer(bool withPort, const QString& password);
    ConnectionParams paramsFor(const QString& location) const
    {
        return ConnectionParams{location, m_server.user, m_server.password};
    }

    TestServer m_server;
    std::unique_ptr<TestEnvironment> m_env;
    QStringList m_created; // databases to drop, files to remove afterwards
    QString m_location;
};

void TestRemote::initTestCase()
{
    m_server = FindTestServer();
    if (!m_server.missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("Remote-database tests skipped: ") + m_server.missing));
    m_server.useClientConfig();
}

void TestRemote::init()
{
    m_env = std::make_unique<TestEnvironment>();
    SetRemoteDatabaseChosen(true);
}

void TestRemote::cleanup()
{
    OdpojDBExecute();
    DropCreatedOnServer(m_server, m_created);
    m_env.reset();
}

bool TestRemote::createOnServer(bool withPort, const QString& password)
{
    m_location = CreateOnServer(m_server, m_env->settings(), withPort, password, m_created);
    return !m_location.isEmpty();
}

void TestRemote::connects_data()
{
    QTest::addColumn<bool>("withPort");
    QTest::newRow("host:/path") << false;
    QTest::newRow("host/port:/path") << true;
}

void TestRemote::connects()
{
    QFETCH(bool, withPort);
    QVERIFY(createOnServer(withPort, m_server.password));

    const ConnectResult opened = OpenConnection();
    QCOMPARE(opened.outcome, ConnectOutcome::Connected);

    QVERIFY(Database::main().isOpen());
    QCOMPARE(Database::main().params().databaseName, m_location);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT nazev FROM auta")).toString(),
             QStringLiteral("Remote car"));
    // The version check ran on the server's database as on a local one.
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT verze_db_2 FROM verinfo")).toInt(), 1);
    QVERIFY(opened.notices.isEmpty());
}

void TestRemote::wrongPasswordIsRefused()
{
    QVERIFY(createOnServer(false, QStringLiteral("not the password")));

    const ConnectResult refused = OpenConnection();

    QCOMPARE(refused.outcome, ConnectOutcome::Failed);
    QVERIFY(!Database::main().isOpen());
    QCOMPARE(refused.notices.size(), 1);
    QVERIFY(refused.notices[0].text.startsWith(Preloz("Dialogs", "CantConnectToDBW")));
}

void TestRemote::databaseTheUserMayNotRead()
{
    // Another user's database on the server: the test user gets in, but may read nothing.
    ServerDatabaseOfAnotherUser other(m_server, m_env->dataFolder() + QStringLiteral("made-by-another.fdb"),
                                      QStringLiteral("VOZLOGOWNER"));
    if (!other.failure().isEmpty())
        QSKIP(qPrintable(QStringLiteral("No database of another user on the server: ") + other.failure()));
    Ini& ini = m_env->settings();
    ini.WriteString("pripojeni", "RemDBLocation", other.location());
    ini.WriteString("pripojeni", "RemDBUser", m_server.user);
    ini.WriteString("pripojeni", "RemDBPwd", Encrypt(m_server.password));

    // One message that says what it is, and the connection closed again.
    const ConnectResult unreadable = OpenConnection();
    QCOMPARE(unreadable.outcome, ConnectOutcome::Unreadable);
    QVERIFY(!Database::main().isOpen());
    QCOMPARE(unreadable.notices.size(), 1);
    QCOMPARE(unreadable.notices[0].kind, StoreNotice::Kind::Error);
    const QString text = unreadable.notices[0].text;
    QVERIFY2(text.startsWith(FillPlaceholders(Preloz("Dialogs", "CantReadDBUserRights"),
                                              {m_server.user, other.location()})),
             qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("VERINFO"), Qt::CaseInsensitive),
             qPrintable(text)); // the engine's words

    // Nothing was tried on it: none of the program's indexes was made (the catalogue reads).
    Peek peek(paramsFor(other.location()));
    QCOMPARE(peek.column(QStringLiteral("SELECT rdb$index_name FROM rdb$indices "
                                        "WHERE rdb$index_name STARTING WITH 'IX_'")),
             QStringList());

    // Opening it again comes to the same, with the same message.
    const ConnectResult again = OpenConnection();
    QCOMPARE(again.outcome, ConnectOutcome::Unreadable);
    QCOMPARE(NoticeTexts(again.notices), QStringList{text});
    QVERIFY(!Database::main().isOpen());
}

void TestRemote::serverBackupRestoresWithGbak()
{
    setNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    QVERIFY(createOnServer(true, m_server.password));
    QVERIFY(PripojDBExecute());
    ServerLocation location;
    QVERIFY(SplitServerLocation(m_location, &location));
    const QString onServer = ServerBackupFileName(location.path, Now(), QStringLiteral("Remote test"));
    const QString backup =
        BackupFolder() + ServerBackupLocalName(location.path, Now(), QStringLiteral("Remote test"));
    m_created << onServer << backup;

    const BackupOutcome made = BackupDatabase(QStringLiteral("Remote test"), false);
    QVERIFY(made.made);
    QVERIFY(made.notices.isEmpty());

    // The server's user would own a file it wrote, readable by others as its umask allows: the
    // backup is a file of this user's, readable by the owner alone, and none stays on the server.
    struct stat info {
    };
    QCOMPARE(::stat(QFile::encodeName(backup).constData(), &info), 0);
    QCOMPARE(info.st_uid, ::getuid());
    QCOMPARE(int(info.st_mode & 07777), 0600);
    QVERIFY(!QFileInfo::exists(onServer));
    QCOMPARE(EntriesOf(BackupFolder()), QStringList{QFileInfo(backup).fileName()});

    // gbak restores the file into a new database on the server; the credentials go to it through
    // its environment.
    const QString restored = m_server.location(
        QStringLiteral("vozlog-restored-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)), true);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), m_server.user);
    environment.insert(QStringLiteral("ISC_PASSWORD"), m_server.password);
    const int exitCode =
        RunAndWait(QStringLiteral("gbak"), {QStringLiteral("-c"), backup, restored}, environment);
    m_created << restored;
    QCOMPARE(exitCode, 0);
    Peek peek(paramsFor(restored));
    QCOMPARE(peek.column(QStringLiteral("SELECT nazev FROM auta")), QStringList{"Remote car"});
}

void TestRemote::serverBackupFailure()
{
    QVERIFY(createOnServer(false, m_server.password));
    m_env->settings().WriteString("pripojeni", "RemDBLocation",
                                  m_server.location(QStringLiteral("no-such-database.fdb")));

    const BackupOutcome failed = BackupDatabase(QStringLiteral("x"), false);
    QVERIFY(!failed.made);

    QCOMPARE(WithReasonsMarked(NoticeTexts(failed.notices)),
             QStringList{StandardErrorMarked("CantBackupDBActionTerminate")});
    QCOMPARE(EntriesOf(BackupFolder()), QStringList());
}

QTEST_GUILESS_MAIN(TestRemote)
#include "test_remote.moc"
