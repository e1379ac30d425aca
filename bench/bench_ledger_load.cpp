// The expenditures window with 10,000 and 100,000 expenditures of one vehicle in ten categories:
// (a) the list statement alone on the engine (every row fetched, every column read), against
// (b) the load of the list page (sums, rows, list items, sort) and (c) the load of the category
// tree with every category expanded (as prints and exports do). Prints the medians per size and
// the ratios; at full size a ratio above the target fails the run, and so does a time per row at
// the larger size above 1.5 times that at the smaller (growth that is not linear).
//
//     bench_ledger_load [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

#include "../tests/support/FakeMainWindow.h"
#include "BenchSupport.h"
#include "finance/LedgerKind.h"
#include "finance/LedgerList.h"
#include "finance/TfmVydaje.h"
#include "store/Database.h"

namespace
{

constexpr double kGrowthTarget = 1.5;
constexpr int kColumns = 7;

// Ten categories and `count` expenditures of the vehicle, a few a day over the years, every
// tenth one a member of a series; written by the engine itself.
void fill(Database& db, int vehicle, int count)
{
    Transaction tx(db);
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

// The list page's statement, run and fetched with nothing made of the rows.
double statementAlone(Database& db, int vehicle, int* rows)
{
    using namespace Finance;
    QElapsedTimer timer;
    timer.start();
    BoundStatement s = RowsStatement(ExpenditureKind(), vehicle);
    s.sql += QStringLiteral(" ORDER BY t.datum, t.id");
    QSqlQuery query = Exec(db, s.sql, s.values);
    *rows = 0;
    while (query.next()) {
        for (int c = 0; c < kColumns; ++c)
            query.value(c);
        ++*rows;
    }
    return timer.nsecsElapsed() / 1e6;
}

double listPage(TfmVydaje& window)
{
    QElapsedTimer timer;
    timer.start();
    window.cboVydajeSelect();
    return timer.nsecsElapsed() / 1e6;
}

// The tree page loaded and every category expanded.
double treePage(TfmVydaje& window)
{
    QElapsedTimer timer;
    timer.start();
    window.cboVydajeStromSelect();
    window.pmRozbalitVseClick();
    return timer.nsecsElapsed() / 1e6;
}

// The rows under the tree's categories.
int treeRows(const QTreeView* tree)
{
    const QAbstractItemModel* model = tree->model();
    int rows = 0;
    for (int i = 0; i < model->rowCount(); ++i)
        rows += model->rowCount(model->index(i, 0));
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.fullSizes = {10000, 100000};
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
    QList<double> listPerRow, treePerRow;
    std::printf("%10s %12s %12s %8s %12s %8s\n", "rows", "alone ms", "list ms", "ratio", "tree ms", "ratio");
    for (int size : options.sizes()) {
        int vehicle = 0;
        try {
            vehicle = addVehicle(db);
            fill(db, vehicle, size);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the ledger: %s\n", e.what());
            return 2;
        }
        main.vehicleId = vehicle;
        TfmVydaje window;
        window.show(); // the showing loads the list once, untimed
        window.PageControl1->setCurrentIndex(1);
        QList<double> alone, list, tree;
        int rows = 0;
        for (int r = 0; r < runs; ++r) {
            alone << statementAlone(db, vehicle, &rows);
            list << listPage(window);
            tree << treePage(window);
        }
        if (rows != size || window.lvVydaje->topLevelItemCount() != size || treeRows(window.VST) != size) {
            std::fprintf(stderr, "read %d, listed %d, in the tree %d of %d\n", rows,
                         window.lvVydaje->topLevelItemCount(), treeRows(window.VST), size);
            return 1;
        }
        const double a = Bench::Median(alone);
        const double b = Bench::Median(list);
        const double c = Bench::Median(tree);
        listPerRow << b / size;
        treePerRow << c / size;
        std::printf("%10d %12.1f %12.1f %8.2f %12.1f %8.2f\n", size, a, b, b / a, c, c / a);
        if (!options.smallest && (b / a > options.target || c / a > options.target))
            missed = true;
    }
    if (listPerRow.size() > 1) {
        const double listGrowth = listPerRow.last() / listPerRow.first();
        const double treeGrowth = treePerRow.last() / treePerRow.first();
        std::printf("time per row, largest against smallest: list %.2f, tree %.2f\n", listGrowth, treeGrowth);
        if (listGrowth > kGrowthTarget || treeGrowth > kGrowthTarget)
            missed = true;
    }
    if (missed) {
        std::printf("target missed\n");
        return 1;
    }
    return 0;
}
