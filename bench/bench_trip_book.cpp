// The trip book with 10,000 and 50,000 trips of one vehicle, a few a day over the years:
// (a) the list's statement and the whole tree's statements (the years with their counts, every
// trip in tree order) alone on the engine, every row fetched and every column read, against (b) the
// list loaded into its model and (c) the tree loaded and expanded whole (Expand all). Prints the
// medians per size and the ratios; at full size a ratio above the target fails the run, and so
// does a time per trip at the larger size above 1.5 times that at the smaller.
//
//     bench_trip_book [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeView>

#include "../tests/support/FakeMainWindow.h"
#include "BenchSupport.h"
#include "store/Database.h"
#include "trips/TfmJizdy.h"
#include "trips/TripBook.h"
#include "trips/TripBookModels.h"

namespace
{

constexpr double kGrowthTarget = 1.5;
constexpr int kListColumns = 16;

// The vehicle's `count` trips, three a day from 1995 on, with a driver on every other one;
// written by the engine itself.
void fill(Database& db, int vehicle, int count)
{
    Transaction tx(db);
    Exec(
        db,
        QStringLiteral(
            "EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; "
            "DECLARE driver INTEGER; BEGIN "
            "driver = gen_id(gid_ridici, 1); "
            "INSERT INTO ridici (id, jmeno, prijmeni) VALUES (:driver, 'Jan', 'Novak'); "
            "WHILE (i < n) DO BEGIN "
            "INSERT INTO jizdy (id, aid, rid, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil, "
            "odkud, kam, pres, ucel_jizdy, typ_jizdy, poznamka) "
            "VALUES (gen_id(gid_jizdy, 1), :vehicle, IIF(MOD(:i, 2) = 0, :driver, NULL), "
            "DATEADD(:i * 8 HOUR TO TIMESTAMP '1995-01-01 06:00:00'), "
            "DATEADD(:i * 8 + 2 HOUR TO TIMESTAMP '1995-01-01 06:00:00'), :i * 40, :i * 40 + 35, "
            "'Place ' || MOD(:i, 97), 'Town ' || MOD(:i * 7, 89), '', 'purpose ' || :i, MOD(:i, 2), 'note'); "
            "i = i + 1; END END"),
        {vehicle, count});
    tx.commit();
}

int addVehicle(Database& db)
{
    Transaction tx(db);
    const int id = Scalar(db, QStringLiteral("INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), "
                                             "'Bench', '-') RETURNING id"))
                       .toInt();
    tx.commit();
    return id;
}

// Runs a statement and reads every column of every row, making nothing of them.
int fetch(Database& db, const Trips::BoundStatement& s, int columns)
{
    QSqlQuery query = Exec(db, s.sql, s.values);
    int rows = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            query.value(c);
        ++rows;
    }
    return rows;
}

double listAlone(Database& db, int vehicle, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    *rows = fetch(db, Trips::ListStatement(vehicle), kListColumns);
    tx.commit();
    return timer.nsecsElapsed() / 1e6;
}

double treeAlone(Database& db, int vehicle, int* rows)
{
    using namespace Trips;
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    fetch(db, YearsStatement(TripKind(), vehicle), 2);
    *rows = fetch(db, TreeTripsStatement(vehicle), kListColumns);
    tx.commit();
    return timer.nsecsElapsed() / 1e6;
}

double listPage(Trips::TfmJizdy& window)
{
    QElapsedTimer timer;
    timer.start();
    window.AktualizujJizdy();
    return timer.nsecsElapsed() / 1e6;
}

double treePage(Trips::TfmJizdy& window)
{
    QElapsedTimer timer;
    timer.start();
    window.AktualizujJizdyStrom();
    window.expandWholeTree();
    return timer.nsecsElapsed() / 1e6;
}

// The trips under the tree's months.
int treeTrips(const Trips::TripBookTreeModel* tree)
{
    int trips = 0;
    for (int y = 0; y < tree->rowCount(); ++y) {
        const QModelIndex year = tree->index(y, 0);
        for (int m = 0; m < tree->rowCount(year); ++m)
            trips += tree->rowCount(tree->index(m, 0, year));
    }
    return trips;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.fullSizes = {10000, 50000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    const int runs = options.runCount();
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();
    FakeMainWindow main;
    main.connected = true;
    main.vehicleIndex = 0;

    bool missed = false;
    QList<double> listPerTrip, treePerTrip;
    std::printf("%10s %10s %10s %8s %10s %10s %8s\n", "trips", "list a ms", "list ms", "ratio", "tree a ms",
                "tree ms", "ratio");
    for (int size : options.sizes()) {
        int vehicle = 0;
        try {
            vehicle = addVehicle(db);
            fill(db, vehicle, size);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the trip book: %s\n", e.what());
            return 2;
        }
        main.vehicleId = QString::number(vehicle);
        main.vehicleText = QStringLiteral("Bench");
        Trips::TfmJizdy window;
        window.showBook(); // the showing loads the list once, untimed
        window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        QList<double> aloneList, aloneTree, list, tree;
        int listed = 0;
        int inTree = 0;
        for (int r = 0; r < runs; ++r) {
            aloneList << listAlone(db, vehicle, &listed);
            aloneTree << treeAlone(db, vehicle, &inTree);
            list << listPage(window);
            tree << treePage(window);
        }
        if (listed != size || inTree != size || window.listModel()->rowCount() != size ||
            treeTrips(window.treeModel()) != size) {
            std::fprintf(stderr, "read %d and %d, listed %d, in the tree %d of %d\n", listed, inTree,
                         window.listModel()->rowCount(), treeTrips(window.treeModel()), size);
            return 1;
        }
        const double a1 = Bench::Median(aloneList);
        const double a2 = Bench::Median(aloneTree);
        const double b = Bench::Median(list);
        const double c = Bench::Median(tree);
        listPerTrip << b / size;
        treePerTrip << c / size;
        std::printf("%10d %10.1f %10.1f %8.2f %10.1f %10.1f %8.2f\n", size, a1, b, b / a1, a2, c, c / a2);
        if (!options.smallest && (b / a1 > options.target || c / a2 > options.target))
            missed = true;
    }
    if (listPerTrip.size() > 1) {
        const double listGrowth = listPerTrip.last() / listPerTrip.first();
        const double treeGrowth = treePerTrip.last() / treePerTrip.first();
        std::printf("time per trip, largest against smallest: list %.2f, tree %.2f\n", listGrowth,
                    treeGrowth);
        if (listGrowth > kGrowthTarget || treeGrowth > kGrowthTarget)
            missed = true;
    }
    if (missed) {
        std::printf("target missed\n");
        return 1;
    }
    return 0;
}
