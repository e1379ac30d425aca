// The main list's load of one vehicle with 1,000, 10,000 and 100,000 refuellings: (a) the list
// statement alone on the engine (executed and every row fetched), (b) the whole reload into the
// list's model (status values, tank, points, the statement, rows, marks, summary, sort). Prints
// the medians per size, (b)/(a) and the time per row, so the growth with size can be read. At
// full size a ratio (b)/(a) above the target at any size fails the run.
//
//     bench_main_list [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlQuery>

#include "BenchSupport.h"
#include "gui/DropDownCombo.h"
#include "refuelling/MainList.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "store/Database.h"

namespace
{

double statementAlone(Database& db, int vehicle)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    QSqlQuery query = Exec(db, QStringLiteral("SELECT * FROM tankovani WHERE aid=? ORDER BY datum, tachometr"), {vehicle});
    int rows = 0;
    while (query.next())
        ++rows;
    tx.commit();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (rows == 0)
        std::fprintf(stderr, "the statement read no rows\n");
    return ms;
}

double wholeReload(Refuelling::MainListView& list)
{
    QElapsedTimer timer;
    timer.start();
    list.AktualizujSeznamVST(false, false);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    const Bench::Options options = Bench::ReadOptions(app.arguments());
    const QList<int> sizes = options.sizes();
    const int runs = options.runCount();
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();

    QWidget window;
    auto* cboAuto = new QComboBox(&window);
    auto* cboRok = new DropDownCombo(&window);
    cboRok->addItem(QStringLiteral("All"));
    auto* cboMesic = new QComboBox(&window);
    cboMesic->addItem(QStringLiteral("All"));
    auto* list = new Refuelling::MainListView(&window);
    Refuelling::MainListFrame frame;
    frame.window = &window;
    frame.cboAuto = cboAuto;
    frame.cboRok = cboRok;
    frame.cboMesic = cboMesic;
    frame.panels = {new QLabel(&window), new QLabel(&window), new QLabel(&window)};
    list->attach(frame);
    list->VytvorSloupceVST();

    bool missed = false;
    std::printf("%10s %14s %14s %8s %14s\n", "rows", "statement ms", "reload ms", "ratio", "reload us/row");
    for (int size : sizes) {
        int vehicle = 0;
        try {
            vehicle = Bench::AddVehicle(db, size);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the vehicle: %s\n", e.what());
            return 2;
        }
        cboAuto->clear();
        cboAuto->addItem(QStringLiteral("Bench"), vehicle);
        cboAuto->setCurrentIndex(0);
        // One untimed round each, so both start from the same warm cache.
        if (!options.smallest) {
            statementAlone(db, vehicle);
            wholeReload(*list);
        }
        QList<double> alone, whole;
        for (int r = 0; r < runs; ++r) {
            alone << statementAlone(db, vehicle);
            whole << wholeReload(*list);
        }
        if (list->listModel()->rowCount() != size) {
            std::fprintf(stderr, "the list shows %d rows of %d\n", list->listModel()->rowCount(), size);
            return 1;
        }
        const double a = Bench::Median(alone);
        const double b = Bench::Median(whole);
        std::printf("%10d %14.1f %14.1f %8.2f %14.2f\n", size, a, b, b / a, b * 1000 / size);
        if (!options.smallest && b / a > options.target)
            missed = true;
    }
    if (missed) {
        std::printf("target missed: the reload takes more than %.2f times the statement\n", options.target);
        return 1;
    }
    return 0;
}
