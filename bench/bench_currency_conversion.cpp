// The currency conversion on 100,000 generated money rows of 10 vehicles (refuellings,
// expenditures and incomes, and the vehicles' prices): (a) one UPDATE a table, of all its money
// columns, with the rate written into them as a number, in one transaction, as a yardstick (the
// least work that gives the same amounts: each row is rewritten once), against (b) the conversion
// function from the accepted rate to its commit, its checks included (the rate, the declared
// precision of every column), without the backup the command makes first. Both scopes: one
// vehicle's rows, and every row, the two taking turns at going first after an untimed round.
// Prints the medians and the ratio b/a per scope; at full size a ratio above the target fails the
// run.
//
// Then the command's two long steps around it, on a database with a vehicle of 200,000
// refuellings besides, each run three times (min, median and max printed):
// (c) the automatic backup the command makes first (BackupDatabase), against its floor: the copy
//     of the same file as cp makes it (copy_file_range), synced to the disk, and the engine's
//     backup-lock steps (BEGIN BACKUP and END BACKUP on an attachment of their own), taking turns
//     at going first; the median ratio must stay within 1.5. Its peak memory above what the
//     process held before it (VmHWM, reset before the step) must stay within 64 MB: the copy
//     streams through a fixed buffer.
// (d) a stop of the conversion, run as the program's long work (gui's LongWork), half way through
//     its rewrite of the refuellings, as Cancel gives it: how long after the stop the processors
//     are idle again (the broken-off statement undone, the transaction rolled back, the worker
//     ended), from the process's processor time; the median must stay within 2 s. Each stop
//     begins on the database as it was before any conversion.
//
//     bench_currency_conversion [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: 1,000 rows and 1,000 refuellings once, no target (a check that the benchmark works).

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "BenchSupport.h"
#include "core/FileNames.h"
#include "core/LongOperation.h"
#include "finance/CurrencyConversion.h"
#include "gui/LongWork.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "store/LocalDatabase.h"

namespace
{

constexpr int kVehicles = 10;
const QString kRate = QStringLiteral("2");

// `rows` money rows spread over the vehicles: of every ten, six refuellings, three expenditures
// and one income; written by the engine itself. Returns the first vehicle's id.
int fill(Database& db, int rows)
{
    Transaction tx(db);
    int first = 0;
    for (int v = 0; v < kVehicles; ++v) {
        const int vehicle =
            Scalar(db,
                   QStringLiteral("INSERT INTO auta (id, nazev, cena) VALUES (gen_id(gid_auta, 1), ?, ?) "
                                  "RETURNING id"),
                   {QStringLiteral("Bench %1").arg(v), 250000 + v * 1000})
                .toInt();
        if (v == 0)
            first = vehicle;
        Exec(db,
             QStringLiteral(
                 "EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN "
                 "WHILE (i < n) DO BEGIN "
                 "IF (MOD(i, 10) < 6) THEN "
                 "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) "
                 "VALUES (gen_id(gid_tankovani, 1), :vehicle, DATEADD(:i DAY TO DATE '1990-01-01'), "
                 "1000 + :i * 500, (30 + MOD(:i, 17)) * 31.9, 30 + MOD(:i, 17), 31.9, 'p'); "
                 "ELSE IF (MOD(i, 10) < 9) THEN "
                 "INSERT INTO vydaje (id, aid, datum, cena, popis) "
                 "VALUES (gen_id(gid_vydaje, 1), :vehicle, DATEADD(:i DAY TO DATE '1990-01-01'), "
                 "100 + MOD(:i, 900) + 0.45, 'expenditure ' || :i); "
                 "ELSE "
                 "INSERT INTO prijmy (id, aid, datum, cena, popis) "
                 "VALUES (gen_id(gid_prijmy, 1), :vehicle, DATEADD(:i DAY TO DATE '1990-01-01'), "
                 "500 + MOD(:i, 300) + 0.5, 'income ' || :i); "
                 "i = i + 1; END END"),
             {vehicle, rows / kVehicles});
    }
    tx.commit();
    return first;
}

// (a): the statements with the rate written in, committed together.
void literalStatements(Database& db, bool allVehicles, int vehicle)
{
    const QString where = allVehicles ? QString() : QStringLiteral(" WHERE aid=%1").arg(vehicle);
    const QStringList statements = {
        QStringLiteral("UPDATE tankovani SET celkova_cena = celkova_cena / %1, cena_za_l = cena_za_l / %1%2")
            .arg(kRate, where),
        QStringLiteral("UPDATE vydaje SET cena = cena / %1%2").arg(kRate, where),
        QStringLiteral("UPDATE prijmy SET cena = cena / %1%2").arg(kRate, where),
        QStringLiteral("UPDATE auta SET cena = cast(cena / %1 AS integer)%2")
            .arg(kRate, allVehicles ? QString() : QStringLiteral(" WHERE id=%1").arg(vehicle)),
    };
    Transaction tx(db);
    for (const QString& sql : statements)
        Exec(db, sql);
    tx.commit();
}

// (b): the conversion as the command runs it after the backup.
void conversion(Database& db, bool allVehicles, int vehicle)
{
    if (!Finance::ConvertStoredAmounts(db, kRate,
                                       allVehicles ? Finance::ConversionScope::AllVehicles
                                                   : Finance::ConversionScope::CurrentVehicle,
                                       vehicle))
        throw DatabaseError(QStringLiteral("the rate was refused"));
}

constexpr int kStepRefuellings = 200000;
constexpr int kStepRuns = 3;
constexpr double kBackupTarget = 1.5;
constexpr double kBackupMemoryTargetMb = 64;
constexpr double kStopIdleTargetMs = 2000;

// Min, median and max, as printed.
struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

Spread spreadOf(const QList<double>& values)
{
    return {*std::min_element(values.cbegin(), values.cend()), Bench::Median(values),
            *std::max_element(values.cbegin(), values.cend())};
}

// The bench's database becomes the program's local database (the data folder's vozlog.fdb), which
// the backup copies.
void becomeLocalDatabase(const Bench::World& world)
{
    Database& db = Database::main();
    const QString path = db.params().databaseName;
    db.close();
    SetDataFolder(WithTrailingSlash(world.folder()));
    if (!QFile::rename(path, LocalDatabasePath()))
        throw FileError(QStringLiteral("%1 cannot be renamed").arg(path));
    db.open(LocalConnectionParams());
}

// The local database as `pristine` holds it, connected again.
void restoreDatabase(const QString& pristine)
{
    Database& db = Database::main();
    db.close();
    QFile::remove(LocalDatabasePath());
    if (!QFile::copy(pristine, LocalDatabasePath()))
        throw FileError(QStringLiteral("%1 cannot be copied").arg(pristine));
    QFile(LocalDatabasePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db.open(LocalConnectionParams());
}

// The floor of the backup: the same copy as cp makes it (the kernel copies, copy_file_range),
// synced, under the engine's backup lock taken and ended on an attachment of its own.
void floorBackup(const QString& target)
{
    Database lock(QStringLiteral("BenchBackupLock"));
    lock.open(LocalConnectionParams());
    Exec(lock, QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
    const int in = ::open(QFile::encodeName(LocalDatabasePath()).constData(), O_RDONLY | O_CLOEXEC);
    const int out =
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool copied = in >= 0 && out >= 0;
    while (copied) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        copied = n >= 0;
        if (n <= 0)
            break;
    }
    copied = copied && ::fsync(out) == 0;
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ::close(out);
    Exec(lock, QStringLiteral("ALTER DATABASE END BACKUP"));
    lock.close();
    QFile::remove(target);
    if (!copied)
        throw FileError(QStringLiteral("%1 could not be copied").arg(LocalDatabasePath()));
}

// The program's automatic backup; the peak memory it took above what the process held before, in kB.
qint64 programBackup()
{
    Bench::ResetPeakMemory();
    const qint64 before = Bench::ProcessStatusKb("VmRSS");
    const BackupOutcome outcome = BackupDatabase(QStringLiteral("bench"), false);
    const qint64 peak = Bench::PeakMemoryKb() - before;
    if (!outcome.made)
        throw FileError(outcome.notices.isEmpty() ? QStringLiteral("no backup was made")
                                                  : outcome.notices.first().text);
    QFile::remove(outcome.file);
    return peak;
}

// The processor time this process has used so far, in ms (every thread, the engine's too).
double processorMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 /
           double(::sysconf(_SC_CLK_TCK));
}

// What followed a stop, in ms after it.
struct AfterStop {
    double idle = 0;    // the processors idle again
    double workEnd = 0; // the work's worker ended (its statement undone, its transaction rolled back)
};

// The conversion of the vehicle as long work, stopped half way through its rewrite of the
// refuellings as Cancel stops it. Idle: no window of kIdleWindowMs after it in which the process
// used more than a quarter of one processor.
AfterStop afterStop(int vehicle, bool smallest)
{
    constexpr int kSampleMs = 20;
    constexpr int kIdleWindowMs = 500;
    constexpr int kQuietAfterMs = 2000;
    QElapsedTimer clock;
    std::atomic<bool> halfWay{false};
    qint64 stopNs = 0;
    QList<std::pair<qint64, double>> samples; // (ns since the start, processor ms)
    QTimer timer;
    timer.setInterval(kSampleMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        samples.append({clock.nsecsElapsed(), processorMs()});
        if (!stopNs && halfWay) {
            stopNs = clock.nsecsElapsed();
            LongOperation::requestStop();
        }
    });
    clock.start();
    timer.start();
    const bool ended = LongWork::run(nullptr, QStringLiteral("bench"), [&] {
        Finance::ConvertStoredAmounts(Database::main(), kRate, Finance::ConversionScope::CurrentVehicle,
                                      vehicle, QLocale(), [&](qint64 done, qint64 total) {
                                          // The refuellings are nearly all of the vehicle's rows.
                                          if (2 * done >= total)
                                              halfWay = true;
                                      });
    });
    if (ended && !smallest)
        throw DatabaseError(QStringLiteral("the conversion ended before the stop"));
    // The worker the window went on without, and the quiet after it.
    QEventLoop loop;
    QTimer settle;
    QElapsedTimer quiet;
    quiet.start();
    qint64 workEndNs = LongWork::workersLeft() ? 0 : clock.nsecsElapsed();
    QObject::connect(&settle, &QTimer::timeout, [&] {
        if (LongWork::workersLeft()) {
            quiet.restart();
            return;
        }
        if (!workEndNs)
            workEndNs = clock.nsecsElapsed();
        if (quiet.elapsed() >= kQuietAfterMs)
            loop.quit();
    });
    settle.start(kSampleMs);
    loop.exec();
    timer.stop();
    if (!stopNs)
        return {};
    double busyUntilMs = 0;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        if (samples.at(i).first < stopNs)
            continue;
        qsizetype j = i;
        while (j < samples.size() && samples.at(j).first - samples.at(i).first < kIdleWindowMs * 1000000LL)
            ++j;
        if (j == samples.size())
            break;
        const double wallMs = (samples.at(j).first - samples.at(i).first) / 1e6;
        if ((samples.at(j).second - samples.at(i).second) / wallMs > 0.25)
            busyUntilMs = (samples.at(j).first - stopNs) / 1e6;
    }
    return {busyUntilMs, std::max<qint64>(workEndNs - stopNs, 0) / 1e6};
}

// (c) and (d); false when a target was missed.
bool commandSteps(const Bench::World& world, const Bench::Options& options)
{
    const int refuellings = options.smallest ? 1000 : kStepRefuellings;
    const int runs = options.smallest ? 1 : kStepRuns;
    Database& db = Database::main();
    const int vehicle = Bench::AddVehicle(db, refuellings);
    becomeLocalDatabase(world);
    const QString pristine = world.folder() + QStringLiteral("/pristine.fdb");
    db.close();
    if (!QFile::copy(LocalDatabasePath(), pristine))
        throw FileError(QStringLiteral("the database cannot be kept"));
    db.open(LocalConnectionParams());
    const double sizeMb = QFileInfo(LocalDatabasePath()).size() / 1048576.0;

    QList<double> floors, backups, peaks;
    const QString floorTarget = world.folder() + QStringLiteral("/floor.copy");
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        for (const bool floorNow : {r % 2 == 0, r % 2 != 0}) {
            timer.start();
            if (floorNow) {
                floorBackup(floorTarget);
                floors << timer.nsecsElapsed() / 1e6;
            } else {
                peaks << programBackup() / 1024.0;
                backups << timer.nsecsElapsed() / 1e6;
            }
        }
    }
    const Spread floor = spreadOf(floors);
    const Spread backup = spreadOf(backups);
    const Spread peak = spreadOf(peaks);
    std::printf(
        "backup of %.1f MB (%d refuellings): cp+sync+lock %.0f/%.0f/%.0f ms, backup %.0f/%.0f/%.0f ms "
        "(min/median/max), peak above before %.1f/%.1f/%.1f MB\n",
        sizeMb, refuellings, floor.min, floor.median, floor.max, backup.min, backup.median, backup.max,
        peak.min, peak.median, peak.max);
    bool passed = Bench::Report("currency_conversion", QStringLiteral("backup"), refuellings,
                                backup.median / floor.median, kBackupTarget, "x", options.smallest);
    passed = Bench::Report("currency_conversion", QStringLiteral("backup memory"), refuellings, peak.max,
                           kBackupMemoryTargetMb, "MB", options.smallest) &&
             passed;

    QList<double> idle, workEnds;
    for (int r = 0; r < runs; ++r) {
        restoreDatabase(pristine);
        const AfterStop after = afterStop(vehicle, options.smallest);
        idle << after.idle;
        workEnds << after.workEnd;
    }
    restoreDatabase(pristine);
    const Spread stop = spreadOf(idle);
    const Spread workEnd = spreadOf(workEnds);
    std::printf("stop half way through the refuellings (%d of them): processors idle %.0f/%.0f/%.0f ms, "
                "the work ended %.0f/%.0f/%.0f ms after it (min/median/max)\n",
                refuellings, stop.min, stop.median, stop.max, workEnd.min, workEnd.median, workEnd.max);
    passed = Bench::Report("currency_conversion", QStringLiteral("idle after stop"), refuellings, stop.median,
                           kStopIdleTargetMs, "ms", options.smallest) &&
             passed;
    return passed;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 5;
    defaults.fullSizes = {1000, 100000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    const int size = options.smallest ? options.fullSizes.first() : options.fullSizes.last();
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();

    bool missed = false;
    try {
        const int vehicle = fill(db, size);
        std::printf("%10s %8s %12s %12s %8s\n", "rows", "scope", "literal ms", "function ms", "ratio");
        for (const bool all : {false, true}) {
            Bench::PairTimes times;
            if (!Bench::TimePair(
                    options,
                    [&] {
                        literalStatements(db, all, vehicle);
                        return true;
                    },
                    [&] {
                        conversion(db, all, vehicle);
                        return true;
                    },
                    times))
                return 2;
            const double a = times.reference;
            const double b = times.candidate;
            std::printf("%10d %8s %12.1f %12.1f %8.2f\n", all ? size : size / kVehicles,
                        all ? "all" : "vehicle", a, b, b / a);
            if (!Bench::ReportAgainstFloor(
                    "currency_conversion", all ? QStringLiteral("all") : QStringLiteral("vehicle"),
                    all ? size : size / kVehicles, b / a, options.target, options.smallest))
                missed = true;
        }
        if (!commandSteps(world, options))
            missed = true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return missed ? 1 : 0;
}
