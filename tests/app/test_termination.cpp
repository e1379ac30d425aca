// The real program, started on an existing database and ended by a signal as a session manager or
// `kill` ends it: it must go through the same shut-down as its Exit command (settings saved,
// database detached) instead of ignoring the signal or dying without saving.

#include <csignal>

#include <QDir>
#include <QProcess>
#include <QtTest>

#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/Ini.h"
#include "store/Database.h"
#include "store/LocalDatabase.h"

class TestTermination : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signalEndsLikeExit_data();
    void signalEndsLikeExit();

private:
    QString dataFolder() const { return m_dir->path() + "/data/Vozlog/"; }

    QTemporaryDir m_template;
    QString m_vehicleId;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_program;
};

void TestTermination::initTestCase()
{
    // One database with a vehicle: a copy of the run's new database, which the program's own
    // creation code made.
    TestEnvironment env;
    InstallNewDatabase(m_template.filePath("vozlog.fdb"));
    Database fixture("fixture");
    fixture.open(ParamsFor(m_template.filePath("vozlog.fdb")));
    Transaction transaction(fixture);
    m_vehicleId =
        Scalar(fixture,
               "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), 'Octavia', '1A2 3456') "
               "RETURNING id")
            .toString();
    transaction.commit();
    fixture.close();
}

void TestTermination::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    for (const char* folder : {"run", "home", "data/Vozlog"})
        QVERIFY(QDir().mkpath(m_dir->path() + "/" + folder));
    QFile::setPermissions(m_dir->path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QFile::copy(m_template.filePath("vozlog.fdb"), dataFolder() + "vozlog.fdb"));
    Ini ini(dataFolder() + "vozlog.ini");
    QVERIFY(ini.WriteString("lokalizace", "jazyk", "english"));
    // The start-up backup is the sign that the first showing has run.
    QVERIFY(ini.WriteBool("obecne", "ZalohaDB", true));
}

void TestTermination::cleanup()
{
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->kill();
        m_program->waitForFinished(5000);
    }
    m_program.reset();
    m_dir.reset();
}

void TestTermination::signalEndsLikeExit_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestTermination::signalEndsLikeExit()
{
    QFETCH(int, signal);
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(ChildProgramEnvironment(m_dir->path()));
    m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program->start(QCoreApplication::applicationDirPath() + "/vozlog", {});
    QVERIFY(m_program->waitForStarted(10000));

    const QDir backups(dataFolder() + "backup");
    QTRY_VERIFY_WITH_TIMEOUT(!backups.entryList({"*.bkp"}, QDir::Files).isEmpty(), 60000);
    QVERIFY(!QFileInfo::exists(dataFolder() + "vozlog.ini") ||
            !Ini(dataFolder() + "vozlog.ini").SectionExists("okno")); // nothing saved yet

    QCOMPARE(::kill(static_cast<pid_t>(m_program->processId()), signal), 0);
    QVERIFY2(m_program->waitForFinished(30000), "the program is still running after the signal");
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);

    // What the Exit command saves was saved.
    const Ini saved(dataFolder() + "vozlog.ini");
    QCOMPARE(saved.ReadString("vozidla", "ZvoleneVozidlo"), m_vehicleId);
    QVERIFY(saved.ValueExists("okno", "width"));
    QVERIFY(saved.ValueExists("SloupceTankovani", "PocetSloupcu"));
    QVERIFY(saved.ValueExists("panely", "panel0Visible"));

    // The database was left whole: it opens and holds its vehicle.
    TestEnvironment testEnv;
    Database reopened("reopened");
    const LocalCredentials credentials = LocalDatabaseCredentials();
    reopened.open(ConnectionParams{dataFolder() + "vozlog.fdb", credentials.user, credentials.password});
    QCOMPARE(Scalar(reopened, "SELECT nazev FROM auta").toString(), QString("Octavia"));
    reopened.close();
}

QTEST_GUILESS_MAIN(TestTermination)
#include "test_termination.moc"
