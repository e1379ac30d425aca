// The program's peak memory (VmHWM) once a user has opened, one after the other in one run, the
// main list, the trip book, the expenditures and the statistics of the shared realistic vehicle
// (Bench::World::openRealistic: 100,000 refuellings, 50,000 trips, 20,000 expenditures, 5,000
// incomes). The real program runs as a child process with a probe plug-in (list_probe.cpp) that
// opens each window through its menu command once the one before shows its rows, and notes the
// peak and current memory after each: the growth of the peak from one to the next is that
// window's share, printed for each. The peak after the last goes through Bench::Report; at full
// size more than 150 MB fails the run.
//
//     bench_memory [--smallest]
//
// --smallest: 1,000 refuellings, no target (a check that the benchmark works). The platform is
// whatever the environment gives: QT_QPA_PLATFORM, else the X display.

#include <csignal>
#include <cstdio>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "core/Ini.h"
#include "core/Settings.h"

namespace
{

constexpr int kFullSize = 100000;
constexpr double kTargetMb = 150;
constexpr int kProbeTimeoutMs = 300000;
constexpr int kEndTimeoutMs = 30000;

struct Line {
    QByteArray step;
    double peakMb = 0;
    double currentMb = 0;
};

// The probe's lines once it wrote "done"; nothing (after saying why) when the program ended or
// the time ran out first.
std::optional<QList<Line>> probeLines(const QString& path, QProcess& program)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kProbeTimeoutMs) {
        if (program.state() == QProcess::NotRunning) {
            std::fprintf(stderr, "the program ended before the probe was done (code %d)\n",
                         program.exitCode());
            return std::nullopt;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
            if (lines.last() == "done") {
                QList<Line> parsed;
                for (const QByteArray& line : lines.first(lines.size() - 1)) {
                    const QList<QByteArray> parts = line.split(' ');
                    if (parts.size() == 3)
                        parsed.append({parts[0], parts[1].toDouble() / 1024, parts[2].toDouble() / 1024});
                }
                return parsed;
            }
        }
        program.waitForFinished(100);
    }
    std::fprintf(stderr, "the probe was not done within %d s\n", kProbeTimeoutMs / 1000);
    return std::nullopt;
}

// The program on a copy of the realistic database of `size` refuellings; its lines, or nothing
// after saying why.
std::optional<QList<Line>> runProgram(int size)
{
    Bench::World world;
    const int vehicle = world.openRealistic(size);
    if (!vehicle)
        return std::nullopt;
    Database::main().close();
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data/Vozlog/"));
    QDir().mkpath(data);
    QDir().mkpath(dir.filePath(QStringLiteral("home")));
    QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!QFile::copy(world.folder() + QStringLiteral("/bench.fdb"), data + QStringLiteral("vozlog.fdb"))) {
        std::fprintf(stderr, "cannot copy the database\n");
        return std::nullopt;
    }
    {
        Ini ini(data + QStringLiteral("vozlog.ini"), Ini::Access::Private);
        // The vehicle at the start, and no start-up check's window over the main window.
        if (!ini.WriteString(QStringLiteral("lokalizace"), QStringLiteral("jazyk"),
                             QStringLiteral("english")) ||
            !Settings::NaposledyPouziteVozidlo.write(ini, true) ||
            !Settings::ZvoleneVozidlo.write(ini, QString::number(vehicle)) ||
            !Settings::UpozornitPriStartu.write(ini, false)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(ini.fileName()));
            return std::nullopt;
        }
    }

    const QString bin = QCoreApplication::applicationDirPath();
    const QString probeOut = dir.filePath(QStringLiteral("memory.txt"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    const QString plugins = QDir::cleanPath(bin + QStringLiteral("/../bench-plugins"));
    const QString inherited = env.value(QStringLiteral("QT_PLUGIN_PATH"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"),
               inherited.isEmpty() ? plugins : plugins + QLatin1Char(':') + inherited);
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("vozlogmemoryprobe"));
    env.insert(QStringLiteral("VOZLOG_MEMORY_PROBE_OUT"), probeOut);

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(bin + QStringLiteral("/vozlog"), {});
    std::optional<QList<Line>> lines = probeLines(probeOut, program);
    if (program.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        if (!program.waitForFinished(kEndTimeoutMs)) {
            std::fprintf(stderr, "the program still ran %d s after it was asked to end\n",
                         kEndTimeoutMs / 1000);
            program.kill();
            program.waitForFinished(kEndTimeoutMs);
            return std::nullopt;
        }
    }
    return lines;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const bool smallest = QCoreApplication::arguments().contains(QStringLiteral("--smallest"));
    const int size = smallest ? 1000 : kFullSize;
    const std::optional<QList<Line>> lines = runProgram(size);
    if (!lines || lines->isEmpty())
        return 1;
    std::printf(
        "Peak memory with %d refuellings, window by window (each one's share is the peak's growth):\n", size);
    double before = 0;
    for (const Line& line : *lines) {
        std::printf("  %-14s peak %7.1f MB (+%6.1f MB), resident %7.1f MB\n", line.step.constData(),
                    line.peakMb, line.peakMb - before, line.currentMb);
        before = line.peakMb;
    }
    const bool met = Bench::Report(
        "memory", QStringLiteral("peak after the main list, trip book, expenditures and statistics"), size,
        lines->last().peakMb, kTargetMb, "MB", smallest);
    return met ? 0 : 1;
}
