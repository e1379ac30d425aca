#pragma once

// What the benchmarks share: their options and the median; for those of the main list also the
// run's own settings file and new database in a temporary folder; for the floors of text files a
// plain UTF-8 byte sink.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include <malloc.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QStringView>
#include <QTemporaryDir>

#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "output/ExportFiles.h"
#include "store/Database.h"
#include "store/DatabaseCreation.h"
#include "store/LocalDatabase.h"
#include "store/SearchIndexes.h"

namespace Bench
{

// Points the run's folder of shipped data at the installed one, as the program's start does.
inline void UseShippedResources()
{
    AppContext context = appContext();
    context.ResourceFolder = SysAid::ResourceFolder();
    SetAppContext(context);
}

struct Options {
    int runs = 5;
    bool smallest = false; // the smallest size once, no target
    double target = 1.5;
    QList<int> fullSizes{1000, 10000, 100000};

    // The sizes to run and how often each.
    QList<int> sizes() const { return smallest ? QList<int>{fullSizes.first()} : fullSizes; }
    int runCount() const { return smallest ? 1 : runs; }
};

// [--runs N] [--target RATIO] [--smallest]
inline Options ReadOptions(const QStringList& args, Options options = {})
{
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--smallest"))
            options.smallest = true;
        else if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            options.runs = std::max(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--target") && i + 1 < args.size())
            options.target = args.at(++i).toDouble();
    }
    return options;
}

// Writes a file as every export does (SaveFileWhole); false when it cannot be written.
inline bool WriteWhole(const QString& path, const std::function<void(QIODevice&)>& write)
{
    try {
        SaveFileWhole(path, write);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace Detail
{

// One line of the table that `make bench` prints at its end, printed at once and appended to the
// file that VOZLOG_BENCH_TABLE names when it is set (as `make bench` sets it). A run at its
// smallest size has no target: its line says so and always passes. Returns whether it passed.
inline bool ReportLine(const char* benchmark, const QString& what, long long size, double figure,
                       const QString& target, bool pass, const char* unit, bool smallest)
{
    const QStringList cells{
        QString::fromUtf8(benchmark) + (what.isEmpty() ? QString() : QStringLiteral(": ") + what),
        QString::number(size), QString::number(figure, 'f', 2) + QLatin1Char(' ') + QString::fromUtf8(unit),
        smallest ? QStringLiteral("-") : target,
        smallest ? QStringLiteral("smallest")
        : pass   ? QStringLiteral("pass")
                 : QStringLiteral("FAIL")};
    std::printf("result: %s\n", qPrintable(cells.join(QStringLiteral(" | "))));
    const QByteArray table = qgetenv("VOZLOG_BENCH_TABLE");
    if (!table.isEmpty()) {
        QFile file(QString::fromLocal8Bit(table));
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write((cells.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    }
    std::fflush(stdout);
    return smallest || pass;
}

} // namespace Detail

// A benchmark's figure at one size against its target, passed when it is not above it. `unit` is
// "x" for a ratio (to a floor, use ReportAgainstFloor), else the figure's unit ("ms", "MB").
// Returns whether it passed.
inline bool Report(const char* benchmark, const QString& what, long long size, double figure, double target,
                   const char* unit, bool smallest)
{
    return Detail::ReportLine(benchmark, what, size, figure,
                              QString::number(target, 'f', 2) + QLatin1Char(' ') + QString::fromUtf8(unit),
                              figure <= target, unit, smallest);
}

// The least a ratio of the program's time to its floor's may be. A floor is the least work that
// gives the same rows or file, so the program cannot beat it by much: a ratio below this says the
// floor does more than the program, or runs on colder caches, and would hide a regression.
constexpr double kLeastFloorRatio = 0.9;

// A ratio of the program's time to its floor's (Report with the unit "x"): passed when it is not
// above `target` (none when infinite) and not below kLeastFloorRatio; below it the line names the
// broken floor.
inline bool ReportAgainstFloor(const char* benchmark, const QString& what, long long size, double ratio,
                               double target, bool smallest)
{
    const bool floorHolds = ratio >= kLeastFloorRatio;
    if (!floorHolds && !smallest)
        std::printf("broken floor: %s: %s at %lld is %.2f times its floor, which should be the least work "
                    "that gives the same result\n",
                    benchmark, qPrintable(what), size, ratio);
    const QString least = QString::number(kLeastFloorRatio, 'f', 2);
    const QString range = std::isinf(target)
                              ? QStringLiteral("at least %1 x").arg(least)
                              : QStringLiteral("%1 to %2 x").arg(least, QString::number(target, 'f', 2));
    return Detail::ReportLine(benchmark, what, size, ratio, range, floorHolds && ratio <= target, "x",
                              smallest);
}

// A memory figure of /proc/<pid>/status ("VmHWM", "VmRSS"...) of a process, this one by default,
// in kB; 0 when it cannot be read.
inline qint64 ProcessStatusKb(const QByteArray& field, const QString& pid = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The peak resident memory (VmHWM) of a process, this one by default, in kB; 0 when it cannot be
// read.
inline qint64 PeakMemoryKb(const QString& pid = QStringLiteral("self"))
{
    return ProcessStatusKb("VmHWM", pid);
}

// Sets this process's peak resident memory back to what it holds now, so that the next peak read
// is that of the work in between.
inline void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Memory shares measured in a new process of this benchmark, which is run with `--memory size` and
// prints each share as a line "name kB": the shares of `names` in MB, in their order; none after
// saying why when the process failed or left one out. A process of its own, so that the peak is
// the measured work's and not the timings' before it.
inline std::optional<QList<double>> MemorySharesOfChild(int size, const QList<QByteArray>& names)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), QString::number(size)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the memory measurement failed\n");
        return std::nullopt;
    }
    QList<double> shares(names.size(), -1);
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        for (qsizetype i = 0; i < names.size(); ++i)
            if (line.startsWith(names.at(i) + ' '))
                shares[i] = line.mid(names.at(i).size() + 1).toLongLong() / 1024.0;
    if (shares.contains(-1)) {
        std::fprintf(stderr, "the memory measurement printed no share\n");
        return std::nullopt;
    }
    return shares;
}

inline double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// How long two ways of making the same file take: the library alone and the export.
struct PairTimes {
    double reference = 0; // median, ms
    double candidate = 0; // median, ms
};

// Runs `reference` and `candidate` over the options' runs, alternating which goes first (round r
// even: the reference; odd: the candidate), so neither always runs on the other's warm traces. At
// full size one untimed round of both comes first. False when either returns false (having said
// why).
inline bool TimePair(const Options& options, const std::function<bool()>& reference,
                     const std::function<bool()>& candidate, PairTimes& times)
{
    const auto timed = [](const std::function<bool()>& work, QList<double>* into) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return false;
        if (into)
            *into << timer.nsecsElapsed() / 1e6;
        return true;
    };
    if (!options.smallest && !(reference() && candidate()))
        return false;
    QList<double> first, second;
    for (int r = 0; r < options.runCount(); ++r) {
        const bool referenceFirst = r % 2 == 0;
        if (!timed(referenceFirst ? reference : candidate, referenceFirst ? &first : &second) ||
            !timed(referenceFirst ? candidate : reference, referenceFirst ? &second : &first))
            return false;
    }
    times = {Median(first), Median(second)};
    return true;
}

// A vehicle of that name with a 60 l tank; its id.
inline int InsertVehicle(Database& db, const QString& name)
{
    return Scalar(db,
                  QStringLiteral(
                      "INSERT INTO auta (id, nazev, spz, nadrz) VALUES (gen_id(gid_auta, 1), ?, '-', 60) "
                      "RETURNING id"),
                  {name})
        .toInt();
}

// A vehicle with `count` refuellings, one every day, 500 km apart, every fifth one partial;
// written by the engine itself so that filling is quick.
inline int AddVehicle(Database& db, int count)
{
    Transaction tx(db);
    const int vehicle = InsertVehicle(db, QStringLiteral("Bench %1").arg(count));
    Exec(db,
         QStringLiteral("EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN "
                        "WHILE (i < n) DO BEGIN "
                        "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, "
                        "plna, poznamky) "
                        "VALUES (gen_id(gid_tankovani, 1), :vehicle, DATEADD(:i DAY TO DATE '1990-01-01'), "
                        "1000 + :i * 500, "
                        "(30 + MOD(:i, 17)) * 31.9, 30 + MOD(:i, 17), 31.9, IIF(MOD(:i, 5) = 4, 'n', 'p'), "
                        "'refuelling ' || :i); "
                        "i = i + 1; END END"),
         {vehicle, count});
    tx.commit();
    return vehicle;
}

// What AddVehicleHistory writes for one vehicle.
struct History {
    QString name;
    int refuellings = 0;
    int trips = 0;
    int expenditures = 0;
    int incomes = 0;
};

// The history of the large benchmarks: half as many trips as refuellings, a fifth as many
// expenditures, a twentieth as many incomes.
inline History LargeHistory(const QString& name, int refuellings)
{
    return {name, refuellings, refuellings / 2, refuellings / 5, refuellings / 20};
}

// The last day a history may reach: every row lies in the past, where a refuelling can be edited.
inline const QDate kHistoryEnd(2023, 12, 31);
// The distance between two refuellings of a history: short enough that 100,000 of them keep to
// the seven digits the refuelling window takes for an odometer reading.
constexpr int kKmBetweenRefuellings = 90;

// A vehicle (60 l tank) with a history such as years of use leave: refuellings
// kKmBetweenRefuellings apart (5 to 8 litres each) since 1 January 1990, one a day while they fit
// before kHistoryEnd, else as few a day as fit; every fifth partial, a third each without a
// driver, by one and by another of two drivers; the fuel, payment
// and station of the first entry of their code lists, the four kinds of driving in turn. The trips
// fall on the refuellings' days, spread evenly, each day's trips covering that day's refuellings'
// odometer readings, so every refuelling lies within the trip book; half of them by the first
// driver. Expenditures and incomes are spread evenly over the same days. Written by the engine
// itself so that filling is quick. Returns the vehicle's id.
inline int AddVehicleHistory(Database& db, const History& history)
{
    const int days = int(QDate(1990, 1, 1).daysTo(kHistoryEnd)) + 1;
    const int perDay = std::max(1, (history.refuellings + days - 1) / days);
    const int usedDays = std::max(1, (history.refuellings + perDay - 1) / perDay);
    Transaction tx(db);
    const int vehicle = InsertVehicle(db, history.name);
    QList<int> drivers;
    for (const char* surname : {"First", "Second"})
        drivers << Scalar(db,
                          QStringLiteral("INSERT INTO ridici (id, jmeno, prijmeni) VALUES "
                                         "(gen_id(gid_ridici, 1), 'Driver', ?) RETURNING id"),
                          {QString::fromLatin1(surname)})
                       .toInt();
    Exec(db,
         QStringLiteral(
             "EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?, per_day INTEGER = ?, step INTEGER = ?, "
             "first_driver INTEGER = ?, second_driver INTEGER = ?) AS DECLARE i INTEGER = 0; "
             "DECLARE fuel INTEGER; DECLARE payment INTEGER; DECLARE station INTEGER; BEGIN "
             "SELECT MIN(id) FROM nazvy_paliv INTO :fuel; "
             "SELECT MIN(id) FROM typy_plateb INTO :payment; "
             "SELECT MIN(id) FROM pumpy INTO :station; "
             "WHILE (i < n) DO BEGIN "
             "INSERT INTO tankovani (id, aid, rid, datum, tachometr, celkova_cena, litru, cena_za_l, plna, "
             "zpusob_platby, phm, pumpa, misto_jizdy, poznamky) "
             "VALUES (gen_id(gid_tankovani, 1), :vehicle, DECODE(MOD(:i, 3), 1, :first_driver, 2, "
             ":second_driver), DATEADD(:i / :per_day DAY TO DATE '1990-01-01'), 1000 + :i * :step, "
             "(5 + MOD(:i, 7) * 0.5) * 31.9, 5 + MOD(:i, 7) * 0.5, 31.9, IIF(MOD(:i, 5) = 4, 'n', 'p'), "
             ":payment, :fuel, :station, MOD(:i, 4), 'refuelling ' || :i); "
             "i = i + 1; END END"),
         {vehicle, history.refuellings, perDay, kKmBetweenRefuellings, drivers.at(0), drivers.at(1)});
    // A day's k trips share the 06:00-22:00 span and the odometer from the day's first refuelling
    // to 20 km short of the next day's first one.
    Exec(
        db,
        QStringLiteral(
            "EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?, days INTEGER = ?, per_day INTEGER = ?, "
            "step INTEGER = ?, driver INTEGER = ?) AS DECLARE d INTEGER = 0; DECLARE k INTEGER; "
            "DECLARE m INTEGER; DECLARE j INTEGER = 0; DECLARE km INTEGER; DECLARE minutes INTEGER; "
            "DECLARE day_start INTEGER; DECLARE midnight TIMESTAMP; BEGIN "
            "WHILE (d < days) DO BEGIN "
            "k = ((d + 1) * n) / days - (d * n) / days; "
            "IF (k > 0) THEN BEGIN "
            "km = (per_day * step - 20) / k; minutes = 960 / k; "
            "day_start = 1000 + d * per_day * step; "
            "midnight = CAST(DATEADD(d DAY TO DATE '1990-01-01') AS TIMESTAMP); "
            "m = 0; "
            "WHILE (m < k) DO BEGIN "
            "INSERT INTO jizdy (id, aid, rid, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil) "
            "VALUES (gen_id(gid_jizdy, 1), :vehicle, IIF(MOD(:j, 2) = 0, :driver, NULL), "
            "DATEADD(360 + :m * :minutes MINUTE TO :midnight), "
            "DATEADD(360 + (:m + 1) * :minutes - 1 MINUTE TO :midnight), "
            ":day_start + :m * :km, :day_start + (:m + 1) * :km); "
            "m = m + 1; j = j + 1; END END "
            "d = d + 1; END END"),
        {vehicle, history.trips, usedDays, perDay, kKmBetweenRefuellings, drivers.at(0)});
    for (const auto& [table, count, base] :
         {std::tuple{"vydaje", history.expenditures, 100}, std::tuple{"prijmy", history.incomes, 50}})
        Exec(db,
             QStringLiteral("EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?, days INTEGER = ?) AS "
                            "DECLARE e INTEGER = 0; BEGIN "
                            "WHILE (e < n) DO BEGIN "
                            "INSERT INTO %1 (id, aid, popis, cena, datum) VALUES (gen_id(gid_%1, 1), "
                            ":vehicle, 'entry ' || :e, %2 + MOD(:e, 900), "
                            "DATEADD((:e * :days) / :n DAY TO DATE '1990-01-01')); "
                            "e = e + 1; END END")
                 .arg(QLatin1String(table))
                 .arg(base),
             {vehicle, count, usedDays});
    tx.commit();
    return vehicle;
}

// Memory a benchmark frees stays with the process for the next round. A window that loads its
// rows again frees the old ones as it makes the new, and the allocator hands it the same memory;
// a floor that frees its whole result at once gives it back to the system (the heap's top is
// trimmed, large blocks are unmapped) and pays for faulting it in again on every round, which made
// floors slower than the windows they bound. Called before the timed work.
inline void KeepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the most the allocator takes
}

// Offscreen unless the environment names a platform; before the application is made.
inline void DefaultToOffscreen()
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
}

// English, litres and kilometres, a settings file of its own and a new main database, all in a
// temporary folder that goes with it.
class World
{
public:
    // The language and the settings alone, for benchmarks that read no database.
    void openSettings()
    {
        AppContext ctx = appContext();
        ctx.ResourceFolder = SysAid::ResourceFolder();
        SetLanguageInForce(QStringLiteral("english"));
        m_ini = std::make_unique<Ini>(m_dir.filePath(QStringLiteral("vozlog.ini")), Ini::Access::Private);
        ctx.SettingsIni = m_ini.get();
        SetAppContext(ctx);
        SetDisplayUnits(0);
    }

    // False after saying why when the database cannot be made.
    bool open()
    {
        openSettings();
        try {
            const LocalCredentials credentials = LocalDatabaseCredentials();
            CreateDatabase(Database::main(),
                           ConnectionParams{m_dir.filePath(QStringLiteral("bench.fdb")), credentials.user,
                                            credentials.password},
                           QStringLiteral("UTF8"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot create the database: %s\n", e.what());
            return false;
        }
        return true;
    }
    // The shared realistic database of the list, edit, trip book and ledger benchmarks: one vehicle
    // named "Realistic" with LargeHistory(refuellings) (at 100,000 refuellings: 50,000 trips, 20,000
    // expenditures, 5,000 incomes) and the program's search indexes, as the program's first start
    // leaves them. Made once per size and run of `make bench` in the folder VOZLOG_BENCH_FIXTURES
    // names, and copied from there; without it made here. The vehicle's id; 0 after saying why when
    // the database cannot be made.
    int openRealistic(int refuellings)
    {
        openSettings();
        const QString path = m_dir.filePath(QStringLiteral("bench.fdb"));
        const QString fixtures = QString::fromLocal8Bit(qgetenv("VOZLOG_BENCH_FIXTURES"));
        const QString kept =
            fixtures.isEmpty() ? QString()
                               : QDir(fixtures).filePath(QStringLiteral("realistic-%1.fdb").arg(refuellings));
        const LocalCredentials credentials = LocalDatabaseCredentials();
        const ConnectionParams params{path, credentials.user, credentials.password};
        try {
            if (!kept.isEmpty() && QFileInfo::exists(kept)) {
                if (!QFile::copy(kept, path)) {
                    std::fprintf(stderr, "cannot copy %s\n", qPrintable(kept));
                    return 0;
                }
                QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                Database::main().open(params);
            } else {
                CreateDatabase(Database::main(), params, QStringLiteral("UTF8"));
                AddVehicleHistory(Database::main(), LargeHistory(QStringLiteral("Realistic"), refuellings));
                SearchIndexes::EnsureSearchIndexes(Database::main());
                // On a large database they are built in the background: kept only when made.
                SearchIndexes::WaitForBackgroundBuild();
                if (!kept.isEmpty()) {
                    Database::main().close();
                    QDir().mkpath(fixtures);
                    const QString partial = kept + QStringLiteral(".part");
                    QFile::remove(partial);
                    if (!QFile::copy(path, partial) || !QFile::rename(partial, kept))
                        std::fprintf(stderr, "cannot keep %s\n", qPrintable(kept));
                    Database::main().open(params);
                }
            }
            Transaction tx(Database::main());
            const int vehicle =
                Scalar(Database::main(), QStringLiteral("SELECT MIN(id) FROM auta WHERE nazev = 'Realistic'"))
                    .toInt();
            tx.commit();
            return vehicle;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot make the realistic database: %s\n", e.what());
            return 0;
        }
    }

    QString folder() const { return m_dir.path(); }

    ~World() { Database::main().close(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Ini> m_ini;
};

// A folder of the export benchmarks' files: in memory (/dev/shm) where the system has it, else
// the usual temporary folder. A sync to a disk that other work shares takes anything from a few
// to hundreds of milliseconds, far more than writing the file; in memory it costs nothing, so
// that it falls out of both sides of a comparison alike and the figure is the writing itself.
inline std::unique_ptr<QTemporaryDir> ExportFolder()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vozlog-bench-XXXXXX"));
        if (folder->isValid())
            return folder;
    }
    return std::make_unique<QTemporaryDir>();
}

// The text floors' byte sink: plain code writing UTF-8 straight into a buffer, ASCII as it is and
// every other character encoded on the way (a surrogate pair as one character of 4 bytes, half a
// pair as the replacement character), a format's escaping done in the same pass. What it holds is
// handed to the device in large pieces: each write costs a call into the system.
class Utf8Sink
{
public:
    explicit Utf8Sink(QIODevice& device) : m_device(device), m_buffer(2 * kChunk, Qt::Uninitialized)
    {
        m_out = m_buffer.data();
        m_end = m_out + m_buffer.size();
    }
    // Hands over what is still held.
    ~Utf8Sink() { flush(); }
    Utf8Sink(const Utf8Sink&) = delete;
    Utf8Sink& operator=(const Utf8Sink&) = delete;

    // Bytes as they stand (markup, quotes, separators).
    template <std::size_t N> void bytes(const char (&literal)[N]) { put(literal, qsizetype(N - 1)); }
    void bytes(const QByteArray& bytes) { put(bytes.constData(), bytes.size()); }
    // Text as it is.
    void text(QStringView text)
    {
        encode(text, 1, [](char* out, char c) {
            *out = c;
            return out + 1;
        });
    }
    // Text inside a CSV field's quotes: a quote doubled.
    void csvText(QStringView text)
    {
        encode(text, 2, [](char* out, char c) {
            if (c == '"')
                *out++ = '"';
            *out = c;
            return out + 1;
        });
    }
    // Text in HTML: "&", "<", ">" and '"' as their entities.
    void htmlText(QStringView text)
    {
        encode(text, 6, [](char* out, char c) {
            switch (c) {
            case '&':
                return std::copy_n("&amp;", 5, out);
            case '<':
                return std::copy_n("&lt;", 4, out);
            case '>':
                return std::copy_n("&gt;", 4, out);
            case '"':
                return std::copy_n("&quot;", 6, out);
            default:
                *out = c;
                return out + 1;
            }
        });
    }
    // CR LF; a full buffer is handed over at a line's end.
    void endLine()
    {
        put("\r\n", 2);
        if (m_out - m_buffer.constData() >= kChunk)
            flush();
    }
    void flush()
    {
        if (m_out != m_buffer.constData())
            m_device.write(m_buffer.constData(), m_out - m_buffer.constData());
        m_out = m_buffer.data();
    }

private:
    static constexpr qsizetype kChunk = 512 * 1024;

    // Room for `bytes` more after what is held.
    void room(qsizetype bytes)
    {
        if (m_end - m_out < bytes)
            grow(bytes);
    }
    void grow(qsizetype bytes)
    {
        const qsizetype held = m_out - m_buffer.constData();
        m_buffer.resize(std::max(2 * m_buffer.size(), held + bytes));
        m_out = m_buffer.data() + held;
        m_end = m_buffer.data() + m_buffer.size();
    }
    void put(const char* bytes, qsizetype count)
    {
        room(count);
        m_out = std::copy_n(bytes, count, m_out);
    }
    // `ascii(out, c)` writes an ASCII character, at most `asciiBytes` bytes, and returns the end.
    template <class Ascii> void encode(QStringView text, qsizetype asciiBytes, Ascii ascii)
    {
        room(std::max<qsizetype>(asciiBytes, 3) * text.size());
        char* out = m_out;
        const char16_t* p = text.utf16();
        const char16_t* const end = p + text.size();
        while (p < end) {
            const char16_t c = *p++;
            if (c < 0x80) {
                out = ascii(out, char(c));
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (c < 0xD800 || c > 0xDFFF) {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (c < 0xDC00 && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
                const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
                *out++ = char(0xF0 | (u >> 18));
                *out++ = char(0x80 | ((u >> 12) & 0x3F));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            } else {
                out = std::copy_n("\xEF\xBF\xBD", 3, out);
            }
        }
        m_out = out;
    }

    QIODevice& m_device;
    QByteArray m_buffer; // holds what comes before m_out
    char* m_out = nullptr;
    char* m_end = nullptr;
};

// Writes the file of `reference` and that of `candidate` into `folder`, both whole as every
// export does, over the options' runs (TimePair). False after saying why when a write fails or
// the two write other bytes.
inline bool TimeTwoWriters(const QString& folder, const std::function<void(QIODevice&)>& reference,
                           const std::function<void(QIODevice&)>& candidate, const Options& options,
                           PairTimes& times)
{
    const QString referencePath = folder + QStringLiteral("/reference");
    const QString candidatePath = folder + QStringLiteral("/candidate");
    const auto writing = [](const QString& path, const std::function<void(QIODevice&)>& fill) {
        return [path, fill] {
            if (WriteWhole(path, fill))
                return true;
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        };
    };
    if (!TimePair(options, writing(referencePath, reference), writing(candidatePath, candidate), times))
        return false;
    if (ReadAll(referencePath) != ReadAll(candidatePath)) {
        std::fprintf(stderr, "the two writers wrote other bytes\n");
        return false;
    }
    return true;
}

} // namespace Bench
