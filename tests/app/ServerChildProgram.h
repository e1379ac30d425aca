#pragma once

// The program run as a child process of a test (the test's own executable, started with
// kRunAsProgram), in folders of its own, on a database of the test server that it reaches through
// the test's forwarder, so that the test can cut or freeze the server under it and signal it. The
// child is driven by a script of the test's own, which writes lines to its standard output for the
// test to wait on and reads commands from its standard input.

#include <unistd.h>

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "TestServer.h"
#include "TestSupport.h"
#include "app/EntrySequence.h"
#include "app/TfmMain.h"
#include "core/Ini.h"
#include "gui/ProgramPhase.h"

// The switch that starts the test's executable as the program.
constexpr char kRunAsProgram[] = "--run-as-program";

// The child's side: a line for the test.
inline void WriteProgramLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, bytes.constData(), bytes.size());
}

// The child's side: whether the program's start is over, its main window shown and nothing modal
// over it.
inline bool ProgramStarted()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool shown = std::any_of(windows.cbegin(), windows.cend(),
                                   [](QWidget* w) { return qobject_cast<TfmMain*>(w) && w->isVisible(); });
    return shown && !ProgramPhase::starting() && !QApplication::activeModalWidget();
}

// The child's side: a script that drives the program as a user would. poll() is asked every tenth
// of a second until it says it is done; every line the test writes to the program's standard input
// comes to command() in words. It sees every event of the program first (eventFilter) and changes
// none.
class ChildScript : public QObject
{
public:
    ChildScript()
    {
        qApp->installEventFilter(this);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (poll())
                m_poll.stop();
        });
        m_poll.start(100);
        m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_input, &QSocketNotifier::activated, this, [this] {
            char buffer[64];
            const ssize_t size = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (size <= 0)
                m_input->setEnabled(false);
            else
                command(QByteArray(buffer, int(size)).trimmed().split(' '));
        });
    }

protected:
    virtual bool poll() = 0;
    virtual void command(const QList<QByteArray>& words) = 0;

private:
    QTimer m_poll;
    QSocketNotifier* m_input = nullptr;
};

// The child's side: the program driven by `Script` (a ChildScript).
template <class Script> int RunAsProgram(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Script script;
    return RunProgram(app);
}

// The test's side.
class ServerChildProgram
{
public:
    explicit ServerChildProgram(const TestServer& server)
        : m_remote(std::make_unique<ForwardedServerDatabase>(server))
    {
        for (const char* folder : {"run", "home", "data/Vozlog"})
            QDir().mkpath(m_dir.path() + "/" + folder);
        QFile::setPermissions(m_dir.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Ini ini = settings();
        ini.WriteString("lokalizace", "jazyk", "english");
        m_remote->useIn(ini);
    }
    ~ServerChildProgram()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }
    ServerChildProgram(const ServerChildProgram&) = delete;
    ServerChildProgram& operator=(const ServerChildProgram&) = delete;

    // Why the server's database cannot be used; empty when it can.
    QString failure() const { return m_remote->failure(); }
    ForwardedServerDatabase& remote() { return *m_remote; }
    // The child's settings file, for what the test sets before the start.
    Ini settings() const { return Ini(m_dir.path() + "/data/Vozlog/vozlog.ini"); }
    QProcess& process() { return m_program; }
    const QStringList& lines() const { return m_lines; }

    // Starts the program with the switch -net (its database on the server).
    bool start()
    {
        m_program.setProcessEnvironment(ChildProgramEnvironment(m_dir.path()));
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.setReadChannel(QProcess::StandardOutput);
        m_program.start(QCoreApplication::applicationFilePath(), {kRunAsProgram, "-net"});
        return m_program.waitForStarted(10000);
    }

    // Waits for a line of the program's output that starts with `start`; false when the program
    // ended, or none came within a minute.
    bool waitForLine(const QString& start)
    {
        const auto seen = [&] {
            m_pending += m_program.readAllStandardOutput();
            for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0; m_pending.remove(0, end + 1))
                m_lines << QString::fromUtf8(m_pending.left(end));
            return std::any_of(m_lines.cbegin(), m_lines.cend(),
                               [&](const QString& line) { return line.startsWith(start); });
        };
        return QTest::qWaitFor([&] { return seen() || m_program.state() == QProcess::NotRunning; }, 60000) &&
               seen();
    }

private:
    std::unique_ptr<ForwardedServerDatabase> m_remote;
    QTemporaryDir m_dir;
    QProcess m_program;
    QStringList m_lines;
    QByteArray m_pending;
};
