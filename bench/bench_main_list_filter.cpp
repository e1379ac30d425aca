// The main list's filtered load of one vehicle with 1,000, 10,000 and 100,000 refuellings and a
// note condition: (a) the filter's statement alone on the engine (executed and every row
// fetched), (b) the whole filtered load into the list (the statement, rows, sums, status texts,
// the model and the stored sort). Prints the medians per size, (b)/(a) and the time per row. At
// full size a ratio (b)/(a) above the target at any size fails the run.
//
//     bench_main_list_filter [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlQuery>

#include "BenchSupport.h"
#include "refuelling/MainListFilter.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "store/Database.h"

namespace
{

// Notes ("refuelling " and the row's number) that hold a 7: about a third of the rows at the
// largest size.
Refuelling::FilterConditions conditions()
{
    Refuelling::FilterConditions c;
    c.note = QStringLiteral("7");
    return c;
}

double statementAlone(Database& db, int vehicle, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    const Refuelling::FilterStatement statement = Refuelling::MainListFilterStatement(vehicle, conditions());
    QSqlQuery query = Exec(db, statement.sql, statement.values);
    *rows = 0;
    while (query.next())
        ++*rows;
    tx.commit();
    return timer.nsecsElapsed() / 1e6;
}

double wholeLoad(Database& db, int vehicle, Refuelling::MainListView& list)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    Refuelling::FilteredList filtered = Refuelling::LoadFilteredList(db, vehicle, conditions());
    tx.commit();
    list.showFilteredList(std::move(filtered));
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    const Bench::Options options = Bench::ReadOptions(app.arguments());
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();

    QWidget window;
    auto* list = new Refuelling::MainListView(&window);
    Refuelling::MainListFrame frame;
    frame.window = &window;
    frame.panels = {new QLabel(&window), new QLabel(&window), new QLabel(&window)};
    list->attach(frame);
    list->VytvorSloupceVST();

    bool missed = false;
    std::printf("%10s %10s %14s %14s %8s %14s\n", "rows", "matching", "statement ms", "load ms", "ratio",
                "load us/row");
    for (int size : options.sizes()) {
        int vehicle = 0;
        try {
            vehicle = Bench::AddVehicle(db, size);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the vehicle: %s\n", e.what());
            return 2;
        }
        QList<double> alone, whole;
        int matching = 0;
        try {
            // One untimed round each, so both start from the same warm cache.
            if (!options.smallest) {
                statementAlone(db, vehicle, &matching);
                wholeLoad(db, vehicle, *list);
            }
            for (int r = 0; r < options.runCount(); ++r) {
                alone << statementAlone(db, vehicle, &matching);
                whole << wholeLoad(db, vehicle, *list);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the filtered load failed: %s\n", e.what());
            return 2;
        }
        if (matching == 0 || list->listModel()->rowCount() != matching) {
            std::fprintf(stderr, "the list shows %d rows of %d\n", list->listModel()->rowCount(), matching);
            return 1;
        }
        const double a = Bench::Median(alone);
        const double b = Bench::Median(whole);
        std::printf("%10d %10d %14.1f %14.1f %8.2f %14.2f\n", size, matching, a, b, b / a,
                    b * 1000 / matching);
        if (!options.smallest && b / a > options.target)
            missed = true;
    }
    if (missed) {
        std::printf("target missed: the filtered load takes more than %.2f times the statement\n",
                    options.target);
        return 1;
    }
    return 0;
}
