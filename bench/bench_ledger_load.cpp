// The expenditures window opened as the user opens it (its selectors, the sums, the list page's
// rows, the first paint) against the engine's floor: the same statements the window runs, fetched
// through the client API (DirectRows) into plain structs, with the freed memory kept
// (Bench::KeepFreedMemory). On the shared realistic database
// (20,000 expenditures) the ratio has the target; its peak memory on opening is printed. Then the
// growth: vehicles with 10,000 and 100,000 expenditures only, in ten categories, added to that
// database's copy, and the time to open the larger against the smaller, held to the engine's own
// growth for the same rows (a database outgrowing the engine's page cache reads more than ten
// times as long for ten times the rows).
//
//     bench_ledger_load [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: a small realistic database (200 expenditures) and 1,000 expenditures once, no
// target (a check that the benchmark works).

#include <cstdio>
#include <deque>
#include <limits>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTreeView>

#include "../tests/support/windows/FakeMainWindow.h"
#include "BenchSupport.h"
#include "ListRead.h"
#include "finance/LedgerKind.h"
#include "finance/LedgerList.h"
#include "finance/TfmVydaje.h"
#include "store/Database.h"
#include "store/DirectRows.h"

namespace
{

const char* const kBenchmark = "ledger_load";
// The window's growth from 10,000 to 100,000 rows against the engine's own: a tenth more at most.
constexpr double kGrowthTarget = 1.1;
constexpr int kRealisticRefuellings = 100000; // 20,000 expenditures
constexpr int kSmallestRefuellings = 1000;    // 200 expenditures

// `count` expenditures of a new vehicle and ten new categories, a few a day over the years, every
// tenth one a member of a series; written by the engine itself. The vehicle's id.
int addLedgerVehicle(Database& db, int count)
{
    Transaction tx(db);
    const int vehicle = Bench::InsertVehicle(db, QStringLiteral("Ledger %1").arg(count));
    Exec(db,
         QStringLiteral(
             "EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; "
             "DECLARE first_category INTEGER; BEGIN "
             "first_category = gen_id(gid_typy_vydaju, 0) + 1; "
             "WHILE (i < 10) DO BEGIN "
             "INSERT INTO typy_vydaju (id, popis) VALUES (gen_id(gid_typy_vydaju, 1), 'Category ' || :i); "
             "i = i + 1; END "
             "i = 0; "
             "WHILE (i < n) DO BEGIN "
             "INSERT INTO vydaje (id, aid, datum, cena, typ, popis, oid) "
             "VALUES (gen_id(gid_vydaje, 1), :vehicle, DATEADD(:i / 3 DAY TO DATE '1995-01-01'), "
             "MOD(:i * 7919, 100000) / 100.0, :first_category + MOD(:i, 10), 'expenditure ' || :i, "
             "IIF(MOD(:i, 10) = 0, 1 + :i / 1000, NULL)); "
             "i = i + 1; END END"),
         {vehicle, count});
    tx.commit();
    return vehicle;
}

struct Row {
    int id = 0;
    QDate date;
    QString description;
    qint64 amount = 0;
    int categoryId = 0;
    int seriesId = 0;
};

struct Category {
    int id = 0;
    QString name;
};

// The statements the window runs on opening, each row into a plain struct: the categories of both
// pages' selectors and of the rows, the two sums, the list's rows. The rows read.
qsizetype floorRead(Database& db, int vehicle)
{
    using namespace Finance;
    const LedgerKind& kind = ExpenditureKind();
    Transaction tx(db);
    std::vector<Category> categories;
    // Both pages' selectors, and the names the rows take.
    for (int read = 0; read < 3; ++read) {
        DirectRows fetched(db, QStringLiteral("SELECT id, popis FROM %1").arg(kind.categoryTable));
        while (fetched.next())
            categories.push_back({int(fetched.units(0)), fetched.text(1)});
    }
    QStringList sums;
    for (const QString& table : {kind.table, IncomeKind().table}) {
        DirectRows fetched(db,
                           QStringLiteral("SELECT %1 FROM %2 WHERE aid = ?")
                               .arg(AmountAsText(QStringLiteral("SUM(cena)")), table),
                           {vehicle});
        while (fetched.next())
            sums << fetched.text(0);
    }
    const BoundStatement s = RowsStatement(kind, vehicle);
    const std::deque<Row> rows =
        Bench::ReadFloorRows<Row>(db, s.sql, s.values, [](const DirectRows& q, Row& r) {
            r = {int(q.units(0)), q.date(1), q.text(2), q.units(3), int(q.units(4)), int(q.units(5))};
        });
    tx.commit();
    return qsizetype(rows.size());
}

// Counts the paints of the widget it watches.
class PaintCount : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The window shown afresh, which reads it all again, up to its first paint. False when the list
// was not painted.
bool openWindow(TfmVydaje& window, double* ms)
{
    window.hide();
    PaintCount count;
    window.lvVydaje->viewport()->installEventFilter(&count);
    QElapsedTimer timer;
    timer.start();
    window.show();
    QApplication::processEvents();
    *ms = timer.nsecsElapsed() / 1e6;
    window.lvVydaje->viewport()->removeEventFilter(&count);
    return count.paints > 0;
}

struct OpenTimes {
    double floor = 0;  // median, ms
    double window = 0; // median, ms
};

// False after saying why when the window lists other rows than the floor read.
bool timeOpening(Database& db, FakeMainWindow& main, TfmVydaje& window, int vehicle, int runs, int expected,
                 OpenTimes& times)
{
    main.vehicleId = vehicle;
    QList<double> floor, opened;
    qsizetype read = 0;
    // One untimed round of each first, so that neither runs on the other's cold caches; then the
    // two take turns at going first.
    for (int r = -1; r < runs; ++r) {
        const auto floorRound = [&] {
            QElapsedTimer timer;
            timer.start();
            read = floorRead(db, vehicle);
            if (r >= 0)
                floor << timer.nsecsElapsed() / 1e6;
        };
        if (r % 2 == 0)
            floorRound();
        double ms = 0;
        if (!openWindow(window, &ms)) {
            std::fprintf(stderr, "the list was not painted\n");
            return false;
        }
        if (r >= 0)
            opened << ms;
        if (r % 2 != 0)
            floorRound();
    }
    const int listed = window.lvVydaje->model()->rowCount();
    if (read != expected || listed != expected) {
        std::fprintf(stderr, "read %lld, listed %d of %d\n", static_cast<long long>(read), listed, expected);
        return false;
    }
    times = {Bench::Median(floor), Bench::Median(opened)};
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::KeepFreedMemory();
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    const Bench::Options options = Bench::ReadOptions(app.arguments());
    const int runs = options.runCount();
    Bench::World world;
    const int realistic =
        world.openRealistic(options.smallest ? kSmallestRefuellings : kRealisticRefuellings);
    if (realistic <= 0)
        return 2;
    Database& db = Database::main();
    FakeMainWindow main;
    main.connected = true;
    main.vehicleIndex = 0;
    bool passed = true;

    const int expenditures =
        Bench::LargeHistory(QString(), options.smallest ? kSmallestRefuellings : kRealisticRefuellings)
            .expenditures;
    {
        const double residentBefore = Bench::ProcessStatusKb("VmRSS") / 1024.0;
        TfmVydaje window;
        OpenTimes times;
        if (!timeOpening(db, main, window, realistic, runs, expenditures, times))
            return 1;
        const double peakShare = Bench::PeakMemoryKb() / 1024.0 - residentBefore;
        std::printf("realistic: %d expenditures, floor %.1f ms, window %.1f ms, peak memory on opening "
                    "+%.1f MB\n",
                    expenditures, times.floor, times.window, peakShare);
        passed &=
            Bench::ReportAgainstFloor(kBenchmark, QStringLiteral("open against the floor"), expenditures,
                                      times.window / times.floor, options.target, options.smallest);
    }

    const QList<int> sizes = options.smallest ? QList<int>{1000} : QList<int>{10000, 100000};
    QList<OpenTimes> opened;
    for (int size : sizes) {
        int vehicle = 0;
        try {
            vehicle = addLedgerVehicle(db, size);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the ledger: %s\n", e.what());
            return 2;
        }
        TfmVydaje window;
        OpenTimes times;
        if (!timeOpening(db, main, window, vehicle, runs, size, times))
            return 1;
        std::printf("%d expenditures: floor %.1f ms, window %.1f ms, ratio %.2f\n", size, times.floor,
                    times.window, times.window / times.floor);
        // Held only to its growth below, but a floor all the same.
        passed &= Bench::ReportAgainstFloor(kBenchmark, QStringLiteral("open against the floor"), size,
                                            times.window / times.floor,
                                            std::numeric_limits<double>::infinity(), options.smallest);
        opened << times;
    }
    if (opened.size() > 1) {
        const double growth = opened.last().window / opened.first().window;
        const double engineGrowth = opened.last().floor / opened.first().floor;
        std::printf("growth from %d expenditures: window %.2f, engine %.2f\n", sizes.first(), growth,
                    engineGrowth);
        passed &= Bench::Report(
            kBenchmark, QStringLiteral("open, growth from %1 rows over the engine's").arg(sizes.first()),
            sizes.last(), growth / engineGrowth, kGrowthTarget, "x", false);
    }
    return passed ? 0 : 1;
}
