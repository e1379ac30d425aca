// The time from a start of the program to its main window's first paint on the shared realistic
// database (Bench::World::openRealistic: one vehicle with 10,000 and then 100,000 refuellings, half
// as many trips, a fifth as many expenditures, the program's search indexes), the settings choosing
// that vehicle, against the engine's floor: a bare Qt program (startup_bare) that attaches the same
// database through the engine's client library, reads the same rows with the statement and index
// walk of the program's first list read into plain structs, and shows an empty main window. The
// program loads its list before its first paint (the first-show steps run as the main window
// shows), so the time counts until the list is shown filled; one untimed start with a probe
// plug-in (list_probe.cpp) checks that it shows all the vehicle's rows.
//
// A second figure: the program's start on a copy of that database without the search indexes (as
// every database upgraded from an older version is), against its start with them. The program
// builds the missing indexes after its first paint, so only its first read is slower; each such start
// gets a fresh copy without them, and is ended while it builds them, which must end it cleanly.
//
// All run as child processes under the same platform, the same number of times, rotating which
// goes first; the medians, their ratios and the program's peak memory (VmHWM, read once it has
// shown its window) go through Bench::Report. At full size a ratio above its target at any size,
// or more than 150 MB of peak memory of the program at 100,000 refuellings, fails the run.
//
//     bench_startup [--runs N] [--target RATIO] [--smallest]      (defaults: 21 runs, 1.5)
//
// --smallest: 1,000 refuellings, one run of each, no warm-up and no target (a check that the
// benchmark works). The platform is whatever the environment gives: QT_QPA_PLATFORM, else the X
// display.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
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
#include "store/Database.h"
#include "store/LocalDatabase.h"
#include "store/SearchIndexes.h"

namespace
{

constexpr int kShowTimeoutMs = 60000;
constexpr int kEndTimeoutMs = 30000;
// The program's peak memory at the largest size, in MB.
constexpr int kLargestSize = 100000;
constexpr double kMemoryTargetMb = 150;
// A start on a database without the search indexes against one with them: the indexes are built
// after the first paint, but the list's first read meanwhile has the engine sort the vehicle's
// rows instead of walking an index (about 1.6 times a start at 100,000 refuellings). Building the
// indexes before the paint, as the program did, cost six to nine times a start.
constexpr double kWithoutIndexesTarget = 2.0;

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

// Two data folders as a user who has the program set up has them: the shared realistic
// database, with the program's search indexes in one and without them in the other, and a
// settings file that names the language and chooses that vehicle at the start. The runtime folder
// (single-instance socket and its lock) is a private one, so that a running program of the user's
// is not asked to come to the front instead.
class Prepared
{
public:
    explicit Prepared(int refuellings) : m_runtime(runtimeBase() + QStringLiteral("/bench_startup-XXXXXX"))
    {
        if (!m_dir.isValid() || !m_runtime.isValid())
            throw FileError(QStringLiteral("no temporary folder"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("home")));
        m_vehicle = m_world.openRealistic(refuellings);
        if (!m_vehicle)
            throw FileError(QStringLiteral("no realistic database"));
        m_user = LocalDatabaseCredentials().user;
        Database::main().close();
        const QString realistic = m_world.folder() + QStringLiteral("/bench.fdb");

        // The copy without the indexes, as an older version left the database.
        const QString withoutIndexes = m_dir.filePath(QStringLiteral("without-indexes.fdb"));
        if (!QFile::copy(realistic, withoutIndexes))
            throw FileError(withoutIndexes);
        {
            const LocalCredentials credentials = LocalDatabaseCredentials();
            Database db(QStringLiteral("bench"));
            db.open(ConnectionParams{withoutIndexes, credentials.user, credentials.password});
            for (const SearchIndexes::Index& index : SearchIndexes::All()) {
                Transaction tx(db);
                Exec(db, QStringLiteral("DROP INDEX ") + index.name);
                tx.commit();
            }
        }
        m_withoutIndexes = withoutIndexes;

        for (bool indexed : {true, false}) {
            const QString folder = dataFolder(indexed);
            QDir().mkpath(folder);
            if (!QFile::copy(indexed ? realistic : withoutIndexes, folder + QStringLiteral("vozlog.fdb")))
                throw FileError(folder);
            Ini ini(folder + QStringLiteral("vozlog.ini"), Ini::Access::Private);
            if (!ini.WriteString(QStringLiteral("lokalizace"), QStringLiteral("jazyk"),
                                 QStringLiteral("english")) ||
                !Settings::NaposledyPouziteVozidlo.write(ini, true) ||
                !Settings::ZvoleneVozidlo.write(ini, QString::number(m_vehicle)))
                throw FileError(ini.fileName());
        }
    }

    QString dataFolder(bool indexed) const
    {
        return m_dir.filePath(indexed ? QStringLiteral("data/Vozlog")
                                      : QStringLiteral("data-without/Vozlog")) +
               QLatin1Char('/');
    }
    QString databasePath() const { return dataFolder(true) + QStringLiteral("vozlog.fdb"); }
    QString user() const { return m_user; }
    int vehicle() const { return m_vehicle; }
    QString runtimeFolder() const { return m_runtime.path(); }
    QString probeOutput() const { return m_dir.filePath(QStringLiteral("probe.txt")); }

    // The database without the search indexes in its data folder again: the start before built
    // some or all of them. False after saying why.
    bool resetWithoutIndexes() const
    {
        const QString target = dataFolder(false) + QStringLiteral("vozlog.fdb");
        QFile::remove(target);
        // On the disk before the start, as the other starts' file is: its write-back would
        // otherwise be counted in the start.
        QFile copy(target);
        if (QFile::copy(m_withoutIndexes, target) && copy.open(QIODevice::ReadWrite) &&
            ::fsync(copy.handle()) == 0)
            return true;
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(m_withoutIndexes));
        return false;
    }

    // Every program gets the same environment: its own home, data and runtime folders.
    QProcessEnvironment environment(bool indexed = true) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"),
                   m_dir.filePath(indexed ? QStringLiteral("data") : QStringLiteral("data-without")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return env;
    }

private:
    Bench::World m_world;
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime; // made with mode 0700, as a runtime folder must be
    QString m_user;
    QString m_withoutIndexes;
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
    QProcessEnvironment environment;
    std::function<bool()> before = {}; // untimed, before each start
};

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
        elapsed =
            Start{clock.nsecsElapsed() / 1e6, Bench::PeakMemoryKb(QString::number(process.processId()))};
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

std::optional<Start> startOnce(const Subject& subject)
{
    return startOnce(subject, subject.environment);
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
    const bool smallest = !options.checkTarget;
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
        const Subject bare{QStringLiteral("engine floor"),
                           bin + QStringLiteral("startup_bare"),
                           {prepared->databasePath(), prepared->user(), QString::number(prepared->vehicle())},
                           false,
                           prepared->environment()};
        const Subject vozlog{
            QStringLiteral("vozlog"), bin + QStringLiteral("vozlog"), {}, true, prepared->environment()};
        const Prepared& folders = *prepared;
        const Subject withoutIndexes{QStringLiteral("vozlog without indexes"),
                                     bin + QStringLiteral("vozlog"),
                                     {},
                                     true,
                                     prepared->environment(false),
                                     [&folders] { return folders.resetWithoutIndexes(); }};
        if (!showsAllRows(vozlog, *prepared, vozlog.environment, size))
            return 1;

        // The warm-up fills the system's caches and lets the program meet its database once, as
        // on any later start; it is not counted.
        QList<Start> starts[3];
        const Subject* subjects[3] = {&bare, &vozlog, &withoutIndexes};
        for (int run = -options.warmUps; run < options.runs; ++run) {
            for (int i = 0; i < 3; ++i) {
                // Rotate which goes first, so none always starts on another's traces.
                const int s = (i + run + options.warmUps) % 3;
                if (subjects[s]->before && !subjects[s]->before())
                    return 1;
                const std::optional<Start> start = startOnce(*subjects[s]);
                if (!start)
                    return 1;
                if (run >= 0)
                    starts[s].append(*start);
            }
        }

        std::printf("%d refuellings (runtime folder in %s)\n", size,
                    qPrintable(QFileInfo(prepared->runtimeFolder()).path()));
        for (int s = 0; s < 3; ++s)
            printSeries(*subjects[s], starts[s]);
        met =
            Bench::ReportAgainstFloor("startup", QStringLiteral("first paint against the engine floor"), size,
                                      medianMs(starts[1]) / medianMs(starts[0]), options.target, smallest) &&
            met;
        met = Bench::Report(
                  "startup", QStringLiteral("first paint without the search indexes against with them"), size,
                  medianMs(starts[2]) / medianMs(starts[1]), kWithoutIndexesTarget, "x", smallest) &&
              met;
        if (size == kLargestSize || smallest)
            met = Bench::Report("startup", QStringLiteral("peak memory after the start"), size,
                                std::max(peakMb(starts[1]), peakMb(starts[2])), kMemoryTargetMb, "MB",
                                smallest) &&
                  met;
    }
    return met ? 0 : 1;
}
