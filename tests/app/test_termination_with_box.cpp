// The program ended by SIGTERM while the database server is away and an error box is open: it
// must end as its Exit command ends it, however many boxes the windows show as they close, and
// not wait for someone to press OK. The program runs in a child process (this test's own
// executable, started as the program) on the test server reached through a forwarder of the
// test's own, which the test cuts. Skipped without the server of tools/fbserver-for-tests.sh.

#include <csignal>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

#include "TestServer.h"
#include "TestSupport.h"
#include "app/EntrySequence.h"
#include "app/TfmMain.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/ProgramPhase.h"
#include "refuelling/RefuellingCommands.h"

namespace
{

// The switch that starts this executable as the program.
constexpr char kRunAsProgram[] = "--run-as-program";

// The program, driven as a user would: once the start is over the vehicle window opens from its
// menu item, and "READY" is written; a line "save" on standard input types a vehicle's name and
// presses Save. Every error box is written as "BOX <text>" when it shows.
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
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("TfmError"))
            if (auto* text = watched->findChild<QLabel*>(QStringLiteral("lblZprava")))
                write("BOX " + text->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return false;
    }

private:
    static void write(const QString& line)
    {
        const QByteArray bytes = line.toUtf8() + '\n';
        [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, bytes.constData(), bytes.size());
    }

    static QDialog* vehicleWindow()
    {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return modal && modal->objectName() == QLatin1String("fmVozidla") ? modal : nullptr;
    }

    void step()
    {
        if (!m_opened) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            const bool started = std::any_of(windows.cbegin(), windows.cend(), [](QWidget* w) {
                return qobject_cast<TfmMain*>(w) && w->isVisible();
            });
            if (!started || ProgramPhase::starting() || QApplication::activeModalWidget())
                return;
            m_opened = true;
            QTimer::singleShot(0, [] { Commands::run(Commands::mmSpravaVozidel); });
            return;
        }
        if (!m_ready && vehicleWindow()) {
            m_ready = true;
            m_poll.stop();
            write(QStringLiteral("READY"));
        }
    }

    void readCommand()
    {
        char buffer[64];
        const ssize_t size = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (size <= 0) {
            m_input->setEnabled(false);
            return;
        }
        if (!QByteArray(buffer, int(size)).contains("save"))
            return;
        QTimer::singleShot(0, [] {
            if (QDialog* window = vehicleWindow()) {
                window->findChild<QLineEdit*>(QStringLiteral("ledNazev"))->setText(QStringLiteral("New car"));
                window->findChild<QPushButton*>(QStringLiteral("btUlozit"))->click();
            }
        });
    }

    QTimer m_poll;
    QSocketNotifier* m_input = nullptr;
    bool m_opened = false;
    bool m_ready = false;
};

int runAsProgram(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ProgramScript script;
    return RunProgram(app);
}

} // namespace

class TestTerminationWithBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sigtermWithAnErrorBoxOpen();

private:
    QString dataFolder() const { return m_dir->path() + "/data/Vozlog/"; }
    // Waits for a line of the program's output that starts with `start`.
    bool waitForLine(const QString& start);

    TestServer m_server;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ForwardedServerDatabase> m_remote;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_program;
    QStringList m_lines;
    QByteArray m_pending;
};

void TestTerminationWithBox::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER(m_server);
}

void TestTerminationWithBox::init()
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
    m_remote->useIn(ini);
    m_lines.clear();
    m_pending.clear();
}

void TestTerminationWithBox::cleanup()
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

bool TestTerminationWithBox::waitForLine(const QString& start)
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

void TestTerminationWithBox::sigtermWithAnErrorBoxOpen()
{
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(ChildProgramEnvironment(m_dir->path()));
    m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program->setReadChannel(QProcess::StandardOutput);
    m_program->start(QCoreApplication::applicationFilePath(), {kRunAsProgram, "-net"});
    QVERIFY(m_program->waitForStarted(10000));
    QVERIFY2(waitForLine("READY"), "the vehicle window did not open");

    // The server goes away; Save in the vehicle window shows the error box and waits in it.
    m_remote->proxy().cut();
    m_program->write("save\n");
    const QString told =
        "BOX " + StandardErrorText("CantSaveData", DatabaseError::lostConnection()).replace('\n', ' ');
    QVERIFY2(waitForLine(told), qPrintable(m_lines.join('\n')));

    QCOMPARE(::kill(static_cast<pid_t>(m_program->processId()), SIGTERM), 0);
    QVERIFY2(m_program->waitForFinished(30000), "the program is still running after the signal");
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kRunAsProgram) == 0)
        return runAsProgram(argc, argv);
    QApplication app(argc, argv);
    TestTerminationWithBox test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_termination_with_box.moc"
