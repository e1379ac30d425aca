// The time from a start of the program to its main window's first paint on an existing database
// whose first vehicle by name, the one the settings choose, has 10,000 and then 100,000
// refuellings (half as many trips, a fifth as many expenditures), against a bare Qt program that
// attaches the same database, reads that vehicle's rows as the main list's yardstick does
// (ListRead.h) and shows an empty main window (startup_bare). The program loads its list before
// its first paint (the first-show steps run as the main window shows), so the time counts until
// the list is shown filled; one untimed start with a probe plug-in (list_probe.cpp) checks that it
// shows all the vehicle's rows. Both run as child processes on the same prepared database, under
// the same platform, the same number of times, alternating which goes first; the medians, their
// ratio and each program's peak memory (VmHWM, read once it has shown its window) are printed.
// At full size a ratio above the target at any size, or more than 150 MB of peak memory of the
// program at 100,000 refuellings, fails the run.
//
//     bench_startup [--runs N] [--target RATIO] [--smallest]      (defaults: 21 runs, 1.5)
//
// --smallest: a vehicle of 1,000 refuellings, one run of each, no warm-up and no target (a check
// that the benchmark works). The platform is whatever the environment gives: QT_QPA_PLATFORM,
// else the X display.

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

#include "BenchSupport.h"
#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "store/Database.h"
#include "store/DatabaseCreation.h"
#include "store/LocalDatabase.h"

namespace
{

constexpr int kShowTimeoutMs = 60000;
constexpr int kEndTimeoutMs = 30000;
// The program's peak memory at the largest size, in MB.
constexpr int kLargestSize = 100000;
constexpr double kMemoryTargetMb = 150;

struct Options {
    // A start takes some 100 ms, and single starts on a loaded machine stray by half of that: at
    // 11 runs the medians' ratio still moved by 0.1 from one invocation to the next.
    int runs = 21;
    int warmUps = 1;
    bool checkTarget = true;
    double target = 1.5;
    QList<int> sizes{10000, 100000};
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
// program's own creation code, with a few vehicles, the first by name with `refuellings`
// refuellings and their neighbours) and a settings file that names the language and chooses that
// vehicle at the start. The runtime folder (single-instance socket and its lock) is a private
// one, so that a running program of the user's is not asked to come to the front instead.
class Prepared
{
public:
    explicit Prepared(int refuellings) : m_runtime(runtimeBase() + QStringLiteral("/bench_startup-XXXXXX"))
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
        m_vehicle = Bench::AddVehicleHistory(db, Bench::LargeHistory(QStringLiteral("Astra"), refuellings));
        db.close();

        Ini ini(dataFolder() + QStringLiteral("vozlog.ini"), Ini::Access::Private);
        if (!ini.WriteString(QStringLiteral("lokalizace"), QStringLiteral("jazyk"),
                             QStringLiteral("english")) ||
            !Settings::NaposledyPouziteVozidlo.write(ini, true) ||
            !Settings::ZvoleneVozidlo.write(ini, QString::number(m_vehicle)))
            throw FileError(ini.fileName());
    }

    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data/Vozlog")) + QLatin1Char('/'); }
    QString databasePath() const { return dataFolder() + QStringLiteral("vozlog.fdb"); }
    QString user() const { return m_user; }
    int vehicle() const { return m_vehicle; }
    QString runtimeFolder() const { return m_runtime.path(); }
    QString probeOutput() const { return m_dir.filePath(QStringLiteral("probe.txt")); }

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
    int m_vehicle = 0;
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

// The peak resident memory (VmHWM) of a running process in kB; 0 when it cannot be read.
qint64 peakMemoryKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

struct Start {
    double ms = 0;         // from the start of the process to the report of its first paint
    qint64 peakMemory = 0; // VmHWM once it had shown its window, kB
};

// One start, or nothing (with a message on stderr) when it failed to show or to end cleanly.
std::optional<Start> startOnce(const Subject& subject, const QProcessEnvironment& baseEnv)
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

    std::optional<Start> elapsed;
    char line[16] = {};
    if (readable(readEnd, kShowTimeoutMs) && ::read(readEnd, line, sizeof line - 1) > 0 &&
        qstrcmp(line, "shown\n") == 0)
        elapsed = Start{clock.nsecsElapsed() / 1e6, peakMemoryKb(process.processId())};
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

double peakMb(const QList<Start>& starts)
{
    qint64 peak = 0;
    for (const Start& start : starts)
        peak = std::max(peak, start.peakMemory);
    return peak / 1024.0;
}

double medianMs(const QList<Start>& starts)
{
    QList<double> times;
    for (const Start& start : starts)
        times << start.ms;
    return median(times);
}

void printSeries(const Subject& subject, const QList<Start>& starts)
{
    QStringList each;
    for (const Start& start : starts)
        each << QString::number(start.ms, 'f', 0);
    std::printf("  %-16s median %7.1f ms over %lld runs (%s), peak memory %.1f MB\n",
                qPrintable(subject.label + QLatin1Char(':')), medianMs(starts),
                static_cast<long long>(starts.size()), qPrintable(each.join(QLatin1Char(' '))),
                peakMb(starts));
}

// One untimed start of the program with the list probe: whether its list showed `rows` rows at
// its first paint (else says why).
bool showsAllRows(const Subject& vozlog, const Prepared& prepared, QProcessEnvironment env, int rows)
{
    const QString plugins =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-plugins"));
    const QString inherited = env.value(QStringLiteral("QT_PLUGIN_PATH"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"),
               inherited.isEmpty() ? plugins : plugins + QLatin1Char(':') + inherited);
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("vozloglistprobe"));
    env.insert(QStringLiteral("VOZLOG_LIST_PROBE_OUT"), prepared.probeOutput());
    QFile::remove(prepared.probeOutput());
    if (!startOnce(vozlog, env))
        return false;
    QFile probe(prepared.probeOutput());
    const QByteArray report = probe.open(QIODevice::ReadOnly) ? probe.readAll().trimmed() : QByteArray();
    if (report == "rows " + QByteArray::number(rows))
        return true;
    std::fprintf(stderr, "vozlog: its list should show %d rows at its first paint; the probe says \"%s\"\n",
                 rows, report.isEmpty() ? "nothing" : report.constData());
    return false;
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
            options->sizes = {1000};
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

    std::printf("Start to the main window's first paint with the list filled (platform: %s)\n",
                qPrintable(platformName()));
    bool met = true;
    for (int size : std::as_const(options.sizes)) {
        std::optional<Prepared> prepared;
        try {
            prepared.emplace(size);
        } catch (const VozlogError& e) {
            std::fprintf(stderr, "The database could not be prepared: %s\n", qPrintable(e.message()));
            return 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "The database could not be prepared: %s\n", e.what());
            return 1;
        }

        const QString bin = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        const Subject bare{QStringLiteral("bare Qt program"),
                           bin + QStringLiteral("startup_bare"),
                           {prepared->databasePath(), prepared->user(), QString::number(prepared->vehicle())},
                           false};
        const Subject vozlog{QStringLiteral("vozlog"), bin + QStringLiteral("vozlog"), {}, true};
        const QProcessEnvironment env = prepared->environment();
        if (!showsAllRows(vozlog, *prepared, env, size))
            return 1;

        // The warm-up fills the system's caches and lets the program meet its database once, as
        // on any later start; it is not counted.
        QList<Start> starts[2];
        const Subject* subjects[2] = {&bare, &vozlog};
        for (int run = -options.warmUps; run < options.runs; ++run) {
            for (int i = 0; i < 2; ++i) {
                // Alternate which goes first, so neither always starts on the other's traces.
                const int s = (run & 1) ? 1 - i : i;
                const std::optional<Start> start = startOnce(*subjects[s], env);
                if (!start)
                    return 1;
                if (run >= 0)
                    starts[s].append(*start);
            }
        }

        const double ratio = medianMs(starts[1]) / medianMs(starts[0]);
        std::printf("%d refuellings (runtime folder in %s)\n", size,
                    qPrintable(QFileInfo(prepared->runtimeFolder()).path()));
        printSeries(bare, starts[0]);
        printSeries(vozlog, starts[1]);
        if (!options.checkTarget) {
            std::printf("  ratio %.2f (smallest size: the targets are not checked)\n", ratio);
            continue;
        }
        const bool fast = ratio <= options.target;
        std::printf("  ratio %.2f, target <= %.2f: %s\n", ratio, options.target, fast ? "met" : "NOT met");
        met = met && fast;
        if (size == kLargestSize) {
            const bool small = peakMb(starts[1]) <= kMemoryTargetMb;
            std::printf("  vozlog's peak memory %.1f MB, target <= %.0f MB: %s\n", peakMb(starts[1]),
                        kMemoryTargetMb, small ? "met" : "NOT met");
            met = met && small;
        }
    }
    return met ? 0 : 1;
}
