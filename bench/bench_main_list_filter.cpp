// The main list's filtered load of the shared realistic database's vehicle (10,000 and 100,000
// refuellings with their trips, expenditures and incomes, and the program's search indexes) and a
// note condition: (a) the filter's statement alone on the engine (executed and every row
// fetched), (b) the whole filtered load into the list (the statement, rows, sums, status texts,
// the model and the stored sort). Prints the medians per size and the time per row, and reports
// (b)/(a) per size through Bench::Report; a ratio above the target fails the run.
//
//     bench_main_list_filter [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: 1,000 refuellings once, no target (a check that the benchmark works).

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlQuery>

#include "BenchSupport.h"
#include "refuelling/MainListFilter.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/VehicleLogState.h"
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
    const QList<int> sizes = options.smallest ? QList<int>{1000} : QList<int>{10000, 100000};
    Bench::World world;
    // The list's columns read their captions from the settings; each database comes with its own.
    world.openSettings();

    Refuelling::VehicleLogState log;
    QWidget window;
    auto* list = new Refuelling::MainListView(log, &window);
    Refuelling::MainListFrame frame;
    frame.window = &window;
    frame.panels = {new QLabel(&window), new QLabel(&window), new QLabel(&window)};
    list->attach(frame);
    list->VytvorSloupceVST();

    bool passed = true;
    std::printf("%10s %10s %14s %14s %8s %14s\n", "rows", "matching", "statement ms", "load ms", "ratio",
                "load us/row");
    for (int size : sizes) {
        Database::main().close();
        QFile::remove(world.folder() + QStringLiteral("/bench.fdb"));
        const int vehicle = world.openRealistic(size);
        if (vehicle <= 0)
            return 2;
        Database& db = Database::main();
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
        passed &=
            Bench::ReportAgainstFloor("main_list_filter", QStringLiteral("filtered load / its statement"),
                                      size, b / a, options.target, options.smallest);
    }
    return passed ? 0 : 1;
}
