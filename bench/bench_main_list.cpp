// The main list's load of one vehicle with 1,000, 10,000 and 100,000 refuellings: (a) the list
// statement alone on the engine (executed and every row fetched), (b) the whole reload into the
// list's model (status values, tank, points, the statement, rows, marks, summary, sort). Prints
// the medians per size, (b)/(a) and the time per row, so the growth with size can be read. At
// full size a ratio (b)/(a) above the target at any size fails the run.
//
//     bench_main_list [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/DropDownCombo.h"
#include "core/Ini.h"
#include "core/SysAid.h"
#include "refuelling/MainList.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "store/Database.h"
#include "store/DatabaseCreation.h"
#include "store/LocalDatabase.h"

namespace
{

struct Options {
    int runs = 5;
    bool smallest = false;
    double target = 1.5;
};

// A vehicle with `count` refuellings, one every day, 500 km apart, every fifth one partial;
// written by the engine itself so that filling is quick.
int addVehicle(Database& db, int count)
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

double statementAlone(Database& db, int vehicle)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    QSqlQuery query = Exec(db, Refuelling::MainListStatement(false), {vehicle});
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

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Options options;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--smallest"))
            options.smallest = true;
        else if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            options.runs = std::max(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--target") && i + 1 < args.size())
            options.target = args.at(++i).toDouble();
    }
    const QList<int> sizes = options.smallest ? QList<int>{1000} : QList<int>{1000, 10000, 100000};
    const int runs = options.smallest ? 1 : options.runs;

    QTemporaryDir dir;
    AppContext& ctx = appContext();
    ctx.ResourceFolder = SysAid::ResourceFolder();
    ctx.LanguageName = QStringLiteral("english");
    Ini ini(dir.filePath(QStringLiteral("vozlog.ini")), Ini::Access::Private);
    ctx.SettingsIni = &ini;
    SetDisplayUnits(0);

    Database& db = Database::main();
    try {
        const LocalCredentials credentials = LocalDatabaseCredentials();
        CreateDatabase(db,
                       ConnectionParams{dir.filePath(QStringLiteral("bench.fdb")), credentials.user,
                                        credentials.password},
                       QStringLiteral("UTF8"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot create the database: %s\n", e.what());
        return 2;
    }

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
            vehicle = addVehicle(db, size);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the vehicle: %s\n", e.what());
            return 2;
        }
        ctx.VehicleIds = {QString::number(vehicle)};
        cboAuto->clear();
        cboAuto->addItem(QStringLiteral("Bench"));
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
        const double a = median(alone);
        const double b = median(whole);
        std::printf("%10d %14.1f %14.1f %8.2f %14.2f\n", size, a, b, b / a, b * 1000 / size);
        if (!options.smallest && b / a > options.target)
            missed = true;
    }
    db.close();
    if (missed) {
        std::printf("target missed: the reload takes more than %.2f times the statement\n", options.target);
        return 1;
    }
    return 0;
}
