// The time from a start of the program to its main window's first paint on an existing
// database, against a bare Qt program that attaches the same database and shows an empty main
// window (startup_bare). Both run as child processes on the same prepared database, under the
// same platform, the same number of times, alternating; the medians and their ratio are
// printed. At full size a ratio above the target fails the run.
//
//     bench_startup [--runs N] [--target RATIO] [--smallest]      (defaults: 11 runs, 1.5)
//
// --smallest: one run of each, no warm-up and no target (a check that the benchmark works).
// The platform is whatever the environment gives: QT_QPA_PLATFORM, else the X display.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/SysAid.h"
#include "store/Database.h"
#include "store/DatabaseCreation.h"
#include "store/LocalDatabase.h"

namespace
{

constexpr int kShowTimeoutMs = 60000;
constexpr int kEndTimeoutMs = 30000;

struct Options {
    int runs = 11;
    int warmUps = 1;
    bool checkTarget = true;
    double target = 1.5;
};

// Where a desktop session keeps its runtime folder: in memory. The caller's own runtime folder
// when it has one, else /dev/shm; failing both, the temporary folder.
QString runtimeBase()
{
    for (const QString& folder :
         {qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/dev/shm"), QDir::tempPath()}) {
        const QFileInfo info(folder);
        if (!folder.isEmpty() && info.isDir() && info.isWritable())
            return folder;
    }
    return QDir::tempPath();
}

// A data folder as a user who has the program set up has it: the database (made by the
// program's own creation code, with a few vehicles) and a settings file that names the language.
// The runtime folder (single-instance socket and its lock) is a private one, so that a running
// program of the user's is not asked to come to the front instead.
class Prepared
{
public:
    Prepared() : m_runtime(runtimeBase() + QStringLiteral("/bench_startup-XXXXXX"))
    {
        if (!m_dir.isValid() || !m_runtime.isValid())
            throw FileError(QStringLiteral("no temporary folder"));
        for (const char* folder : {"data/Vozlog", "home"})
            QDir().mkpath(m_dir.filePath(QLatin1String(folder)));

        AppContext& ctx = appContext();
        ctx.ResourceFolder = SysAid::ResourceFolder();
        ctx.LanguageName = QStringLiteral("english");
        const LocalCredentials credentials = LocalDatabaseCredentials();
        m_user = credentials.user;
        Database db(QStringLiteral("bench"));
        CreateDatabase(db, ConnectionParams{databasePath(), credentials.user, credentials.password},
                       QStringLiteral("UTF8"));
        {
            Transaction transaction(db);
            for (const char* name : {"Octavia", "Berlingo", "Transit"})
                Exec(db,
                     QStringLiteral("INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), ?, ?)"),
                     {QString::fromLatin1(name), QStringLiteral("1A2 3456")});
            transaction.commit();
        }
        db.close();

        Ini ini(dataFolder() + QStringLiteral("vozlog.ini"), Ini::Access::Private);
        if (!ini.WriteString(QStringLiteral("lokalizace"), QStringLiteral("jazyk"),
                             QStringLiteral("english")))
            throw FileError(ini.fileName());
    }

    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data/Vozlog")) + QLatin1Char('/'); }
    QString databasePath() const { return dataFolder() + QStringLiteral("vozlog.fdb"); }
    QString user() const { return m_user; }
    QString runtimeFolder() const { return m_runtime.path(); }

    // Both programs get the same environment: their own home, data and runtime folders.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return env;
    }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime; // made with mode 0700, as a runtime folder must be
    QString m_user;
};

// Whether the descriptor has something to read (or its writers are gone) within the time; a
// signal arriving meanwhile does not end the wait.
bool readable(int fd, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(deadline.remainingTime()));
        if (n >= 0 || errno != EINTR)
            return n == 1;
    }
}

struct Subject {
    QString label;
    QString program;
    QStringList arguments;
    bool endsOnSigterm; // else it ends when its standard input closes
};

// One start: milliseconds from the start of the process to the report of its first paint, or
// nothing (with a message on stderr) when it failed to show or to end cleanly.
std::optional<double> startOnce(const Subject& subject, const QProcessEnvironment& baseEnv)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        return std::nullopt;
    }
    const int readEnd = pipeFds[0];
    const int writeEnd = pipeFds[1];
    QProcessEnvironment env = baseEnv;
    env.insert(QStringLiteral("VOZLOG_SHOWN_FD"), QString::number(writeEnd));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Only the write end reaches the child: every other descriptor of ours closes on exec.
    process.setChildProcessModifier([writeEnd] { ::fcntl(writeEnd, F_SETFD, 0); });

    QElapsedTimer clock;
    clock.start();
    process.start(subject.program, subject.arguments);
    ::close(writeEnd);

    std::optional<double> elapsed;
    char line[16] = {};
    if (readable(readEnd, kShowTimeoutMs) && ::read(readEnd, line, sizeof line - 1) > 0 &&
        qstrcmp(line, "shown\n") == 0)
        elapsed = clock.nsecsElapsed() / 1e6;
    ::close(readEnd);
    if (!elapsed)
        std::fprintf(stderr, "%s: no report of a shown main window (waited up to %d s)\n",
                     qPrintable(subject.label), kShowTimeoutMs / 1000);

    if (process.state() != QProcess::NotRunning) {
        if (subject.endsOnSigterm)
            ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        else
            process.closeWriteChannel();
        if (!process.waitForFinished(kEndTimeoutMs)) {
            std::fprintf(stderr, "%s: still running %d s after it was asked to end\n",
                         qPrintable(subject.label), kEndTimeoutMs / 1000);
            process.kill();
            process.waitForFinished(kEndTimeoutMs);
            return std::nullopt;
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s: ended with status %d, code %d\n", qPrintable(subject.label),
                     int(process.exitStatus()), process.exitCode());
        return std::nullopt;
    }
    return elapsed;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString platformName()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return QString::fromLocal8Bit(platform);
    const QByteArray display = qgetenv("DISPLAY");
    return display.isEmpty() ? QStringLiteral("Qt's default") : QStringLiteral("xcb on display ") + display;
}

void printSeries(const Subject& subject, const QList<double>& times)
{
    QStringList each;
    for (double t : times)
        each << QString::number(t, 'f', 0);
    std::printf("  %-16s median %7.1f ms over %lld runs (%s)\n", qPrintable(subject.label + QLatin1Char(':')),
                median(times), static_cast<long long>(times.size()), qPrintable(each.join(QLatin1Char(' '))));
}

bool parseOptions(const QStringList& arguments, Options* options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        bool ok = true;
        if (a == QLatin1String("--smallest")) {
            options->runs = 1;
            options->warmUps = 0;
            options->checkTarget = false;
        } else if (a == QLatin1String("--runs") && i + 1 < arguments.size()) {
            options->runs = arguments[++i].toInt(&ok);
            ok = ok && options->runs > 0;
        } else if (a == QLatin1String("--target") && i + 1 < arguments.size()) {
            options->target = arguments[++i].toDouble(&ok);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "usage: bench_startup [--runs N] [--target RATIO] [--smallest]\n");
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parseOptions(QCoreApplication::arguments(), &options))
        return 2;

    std::optional<Prepared> prepared;
    try {
        prepared.emplace();
    } catch (const VozlogError& e) {
        std::fprintf(stderr, "The database could not be prepared: %s\n", qPrintable(e.message()));
        return 1;
    }

    const QString bin = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const Subject bare{QStringLiteral("bare Qt program"),
                       bin + QStringLiteral("startup_bare"),
                       {prepared->databasePath(), prepared->user()},
                       false};
    const Subject vozlog{QStringLiteral("vozlog"), bin + QStringLiteral("vozlog"), {}, true};
    const QProcessEnvironment env = prepared->environment();

    // The warm-up fills the system's caches and lets the program meet its database once, as on
    // any later start; it is not counted.
    QList<double> times[2];
    const Subject* subjects[2] = {&bare, &vozlog};
    for (int run = -options.warmUps; run < options.runs; ++run) {
        for (int i = 0; i < 2; ++i) {
            // Alternate which goes first, so neither always starts on the other's traces.
            const int s = (run & 1) ? 1 - i : i;
            const std::optional<double> ms = startOnce(*subjects[s], env);
            if (!ms)
                return 1;
            if (run >= 0)
                times[s].append(*ms);
        }
    }

    const double ratio = median(times[1]) / median(times[0]);
    std::printf("Start to the main window's first paint on an existing database (platform: %s; "
                "runtime folder in %s)\n",
                qPrintable(platformName()), qPrintable(QFileInfo(prepared->runtimeFolder()).path()));
    printSeries(bare, times[0]);
    printSeries(vozlog, times[1]);
    if (!options.checkTarget) {
        std::printf("  ratio %.2f (smallest size: the target of %.2f is not checked)\n", ratio,
                    options.target);
        return 0;
    }
    const bool met = ratio <= options.target;
    std::printf("  ratio %.2f, target <= %.2f: %s\n", ratio, options.target, met ? "met" : "NOT met");
    return met ? 0 : 1;
}
