#pragma once

// What the benchmarks share: their options and the median; for those of the main list also the
// run's own settings file and new database in a temporary folder.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/SysAid.h"
#include "core/WholeFileSave.h"
#include "output/ExportFiles.h"
#include "store/Database.h"
#include "store/DatabaseCreation.h"
#include "store/LocalDatabase.h"

namespace Bench
{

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

inline double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// How long writing a file takes: its bytes as they stand, and the same bytes made by a writer.
struct WriteTimes {
    double bytes = 0;  // median, ms
    double writer = 0; // median, ms
};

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

// Writes `bytes` as they stand and the file of `write` into `folder`, both as every export does,
// over the options' runs (TimePair). False after saying why when a write fails or `write` writes
// other bytes.
inline bool TimeWrites(const QString& folder, const QByteArray& bytes,
                       const std::function<void(QIODevice&)>& write, const Options& options,
                       WriteTimes& times)
{
    const QString bytesPath = folder + QStringLiteral("/bytes");
    const QString writerPath = folder + QStringLiteral("/writer");
    const auto writing = [](const QString& path, const std::function<void(QIODevice&)>& fill) {
        return [path, fill] {
            if (WriteWhole(path, fill))
                return true;
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        };
    };
    PairTimes pair;
    if (!TimePair(options, writing(bytesPath, [&bytes](QIODevice& device) { device.write(bytes); }),
                  writing(writerPath, write), pair))
        return false;
    if (ReadAll(writerPath) != bytes) {
        std::fprintf(stderr, "the writer wrote other bytes than the reference\n");
        return false;
    }
    times = {pair.reference, pair.candidate};
    return true;
}

// A vehicle with `count` refuellings, one every day, 500 km apart, every fifth one partial;
// written by the engine itself so that filling is quick.
inline int AddVehicle(Database& db, int count)
{
    Transaction tx(db);
    const int vehicle =
        Scalar(db,
               QStringLiteral(
                   "INSERT INTO auta (id, nazev, spz, nadrz) VALUES (gen_id(gid_auta, 1), ?, '-', 60) "
                   "RETURNING id"),
               {QStringLiteral("Bench %1").arg(count)})
            .toInt();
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
        AppContext& ctx = appContext();
        ctx.ResourceFolder = SysAid::ResourceFolder();
        ctx.LanguageName = QStringLiteral("english");
        m_ini = std::make_unique<Ini>(m_dir.filePath(QStringLiteral("vozlog.ini")), Ini::Access::Private);
        ctx.SettingsIni = m_ini.get();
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
    ~World() { Database::main().close(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Ini> m_ini;
};

} // namespace Bench
