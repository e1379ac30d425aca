// The program ended by SIGTERM while its database server makes it wait: a server that no longer
// answers (stopped, as with SIGSTOP) while the program is idle, and a delete of a refuelling that
// waits for the record another attachment holds. The program ends within its promised bound
// whatever the server does, and commits nothing after the signal. The program runs in a child
// process (this test's own executable, started as the program) on the test server reached
// through a forwarder of the test's own. Skipped without the server of tools/fbserver-for-tests.sh.

#include <csignal>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

#include "RecordLockHolder.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "app/EntrySequence.h"
#include "app/TfmMain.h"
#include "core/Ini.h"
#include "gui/Acting.h"
#include "gui/ProgramPhase.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "store/Database.h"

namespace
{

// The switch that starts this executable as the program.
constexpr char kRunAsProgram[] = "--run-as-program";
// The bound the program promises between SIGTERM and its end.
constexpr int kPromisedEndSeconds = 5;

// The program, driven as a user would: once the start is over "READY" is written; a line
// "delete <id>" deletes that refuelling as Del in the main list does, its question answered Yes,
// and writes "DELETING" as it begins; a line "change <id>" changes that refuelling's note in a
// write of the window's own, on the window thread (as an editor's save does), and writes
// "CHANGING".
class ProgramScript : public QObject
{
public:
    ProgramScript()
    {
        qApp->installEventFilter(this);
        connect(&m_poll, &QTimer::timeout, this, &ProgramScript::step);
        m_poll.start(100);
        m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_input, &QSocketNotifier::activated, this, &ProgramScript::readCommand);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("TfmAnoNe"))
            QTimer::singleShot(0, watched, [watched] {
                if (auto* yes = watched->findChild<QPushButton*>(QStringLiteral("btAno")))
                    yes->click();
            });
        return false;
    }

private:
    static void write(const QString& line)
    {
        const QByteArray bytes = line.toUtf8() + '\n';
        [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, bytes.constData(), bytes.size());
    }

    void step()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool started = std::any_of(windows.cbegin(), windows.cend(), [](QWidget* w) {
            return qobject_cast<TfmMain*>(w) && w->isVisible();
        });
        if (!started || ProgramPhase::starting() || QApplication::activeModalWidget())
            return;
        m_poll.stop();
        write(QStringLiteral("READY"));
    }

    void readCommand()
    {
        char buffer[64];
        const ssize_t size = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (size <= 0) {
            m_input->setEnabled(false);
            return;
        }
        const QList<QByteArray> words = QByteArray(buffer, int(size)).trimmed().split(' ');
        if (words.size() != 2)
            return;
        const int id = words.last().toInt();
        if (words.first() == "delete")
            QTimer::singleShot(0, [id] {
                write(QStringLiteral("DELETING"));
                Refuelling::SmazatZaznamExecute(id);
            });
        if (words.first() == "change")
            QTimer::singleShot(0, [id] {
                write(QStringLiteral("CHANGING"));
                Acting::InTransaction(QStringLiteral("CantSaveData"), [id](Database& db) {
                    Exec(db, QStringLiteral("UPDATE tankovani SET poznamky = 'changed' WHERE id = ?"), {id});
                });
            });
    }

    QTimer m_poll;
    QSocketNotifier* m_input = nullptr;
};

int runAsProgram(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ProgramScript script;
    return RunProgram(app);
}

} // namespace

class TestTerminationServerWaits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_SERVER(m_server); }
    void init();
    void cleanup();

    void serverThatStoppedWhileIdle();
    void waitingForALockedRecord_data();
    void waitingForALockedRecord();

private:
    QString dataFolder() const { return m_dir->path() + "/data/Vozlog/"; }
    void startProgram();
    bool waitForLine(const QString& start);
    // SIGTERM, and how long the program took to end (-1 when it did not end within the bound's
    // double).
    qint64 terminate();
    int storedRefuellings(int id);

    TestServer m_server;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ForwardedServerDatabase> m_remote;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_program;
    QStringList m_lines;
    QByteArray m_pending;
};

void TestTerminationServerWaits::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_remote = std::make_unique<ForwardedServerDatabase>(m_server);
    QVERIFY2(m_remote->failure().isEmpty(), qPrintable(m_remote->failure()));
    m_dir = std::make_unique<QTemporaryDir>();
    for (const char* folder : {"run", "home", "data/Vozlog"})
        QVERIFY(QDir().mkpath(m_dir->path() + "/" + folder));
    QFile::setPermissions(m_dir->path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Ini ini(dataFolder() + "vozlog.ini");
    QVERIFY(ini.WriteString("lokalizace", "jazyk", "english"));
    QVERIFY(ini.WriteString("vozidla", "UpozornitPriStartu", "0"));
    m_remote->useIn(ini);
    m_lines.clear();
    m_pending.clear();
}

void TestTerminationServerWaits::cleanup()
{
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->kill();
        m_program->waitForFinished(5000);
    }
    m_program.reset();
    m_dir.reset();
    m_remote.reset();
    m_env.reset();
}

void TestTerminationServerWaits::startProgram()
{
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(ChildProgramEnvironment(m_dir->path()));
    m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program->setReadChannel(QProcess::StandardOutput);
    m_program->start(QCoreApplication::applicationFilePath(), {kRunAsProgram, "-net"});
    QVERIFY(m_program->waitForStarted(10000));
    QVERIFY2(waitForLine("READY"), qPrintable(m_lines.join('\n')));
}

bool TestTerminationServerWaits::waitForLine(const QString& start)
{
    const auto seen = [&] {
        m_pending += m_program->readAllStandardOutput();
        for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0; m_pending.remove(0, end + 1))
            m_lines << QString::fromUtf8(m_pending.left(end));
        return std::any_of(m_lines.cbegin(), m_lines.cend(),
                           [&](const QString& line) { return line.startsWith(start); });
    };
    return QTest::qWaitFor([&] { return seen() || m_program->state() == QProcess::NotRunning; }, 60000) &&
           seen();
}

qint64 TestTerminationServerWaits::terminate()
{
    QElapsedTimer took;
    took.start();
    if (::kill(static_cast<pid_t>(m_program->processId()), SIGTERM) != 0)
        return -1;
    if (!m_program->waitForFinished(2 * kPromisedEndSeconds * 1000))
        return -1;
    return took.elapsed();
}

int TestTerminationServerWaits::storedRefuellings(int id)
{
    Database reader(QStringLiteral("reader"));
    reader.open(m_remote->params());
    return Scalar(reader, QStringLiteral("SELECT COUNT(*) FROM tankovani WHERE id = ?"), {id}).toInt();
}

void TestTerminationServerWaits::serverThatStoppedWhileIdle()
{
    startProgram();
    // The server stops answering: the program's connection and its kept attachment of long work
    // have nobody to detach from.
    m_remote->proxy().freeze();
    const qint64 took = terminate();
    QVERIFY2(took >= 0 && took < kPromisedEndSeconds * 1000, qPrintable(QString::number(took)));
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
}

void TestTerminationServerWaits::waitingForALockedRecord_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("begun");
    QTest::addColumn<bool>("serverStops");
    // As long work, and on the window thread itself, which the signal does not wake; there also
    // while the server stops answering, so that not even a break-off of the wait gets through.
    QTest::newRow("a delete of the main list") << QByteArray("delete") << QStringLiteral("DELETING") << false;
    QTest::newRow("a window's own change") << QByteArray("change") << QStringLiteral("CHANGING") << false;
    QTest::newRow("a window's own change, the server stopped")
        << QByteArray("change") << QStringLiteral("CHANGING") << true;
}

void TestTerminationServerWaits::waitingForALockedRecord()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, begun);
    QFETCH(bool, serverStops);
    int id = 0;
    {
        Database db(QStringLiteral("fixture"));
        db.open(m_remote->params());
        Transaction tx(db);
        id = Scalar(db,
                    QStringLiteral("INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, "
                                   "cena_za_l, plna) SELECT gen_id(gid_tankovani, 1), MIN(id), "
                                   "DATE '2024-03-01', 1000, 400, 40, 10, 'p' FROM auta RETURNING id"))
                 .toInt();
        tx.commit();
    }
    startProgram();
    {
        // Another user holds the refuelling far longer than the program's bound.
        RecordLockHolder other(m_remote->params(), id, std::chrono::seconds(30));
        QVERIFY(other.waitHolding());
        m_program->write(command + ' ' + QByteArray::number(id) + '\n');
        QVERIFY(waitForLine(begun));
        QTest::qWait(1000); // the write waits for the record now
        if (serverStops)
            m_remote->proxy().freeze();
        const qint64 took = terminate();
        QVERIFY2(took >= 0 && took < kPromisedEndSeconds * 1000, qPrintable(QString::number(took)));
        QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
        QVERIFY(other.holding());
    } // the lock goes
    QCOMPARE(storedRefuellings(id), 1);
    Database reader(QStringLiteral("reader"));
    reader.open(m_remote->params());
    QCOMPARE(Scalar(reader, QStringLiteral("SELECT COALESCE(poznamky, '') FROM tankovani WHERE id = ?"), {id})
                 .toString(),
             QString());
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kRunAsProgram) == 0)
        return runAsProgram(argc, argv);
    QApplication app(argc, argv);
    TestTerminationServerWaits test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_termination_server_waits.moc"
