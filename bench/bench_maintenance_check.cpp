// The due check of every vehicle: 20 and 100 vehicles of 200 records each (maintenance items of
// every watch kind, inspections, first-aid kit items) and 20 refuellings; a third of the vehicles
// has nothing due (all five statements run), a third only a kit item, a third maintenance items.
// (a) the check's statements alone on the engine: each vehicle's status reads and the due
// statements in order up to the first row; (b) the check of all vehicles as the menu runs it,
// through the main window's interface, with the maintenance window and the message box replaced
// by recorders; the two take turns at going first after an untimed round. Prints the medians and
// the ratio; at full size a ratio above the target (1.5) fails the run.
//
//     bench_maintenance_check [--runs N] [--target RATIO] [--smallest]      (defaults: 9 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>

#include "../tests/support/windows/FakeMainWindow.h"
#include "BenchSupport.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "gui/Platform.h"
#include "maintenance/DueCheck.h"
#include "maintenance/MaintenanceDates.h"
#include "refuelling/MainList.h"

namespace
{

const QDate kToday(2025, 6, 1);

// The main window as the check sees it: the vehicle of an index and its status values, read by
// the refuelling subsystem's own statements.
class BenchMainWindow : public FakeMainWindow
{
public:
    QStringList names;
    QList<int> ids; // parallel to names
    int currentVehicleId() const override { return vehicleIndex < 0 ? 0 : ids.value(vehicleIndex); }
    int vehicleCount() const override { return int(ids.size()); }
    QString currentVehicleText() const override { return names.value(vehicleIndex); }
    void VypoctiRychlouSpotrebu(int id) override
    {
        Database& db = Database::main();
        Transaction tx(db);
        const auto change = Refuelling::ReadLastOdometerChange(db, id);
        const auto read = Refuelling::ReadOdometerStatus(db, id, change);
        tx.commit();
        status.currentOdometer = read.currentOdometer;
        status.lastRefuelOdometer = read.lastRefuelOdometer;
    }
};

// Vehicle i: 20 refuellings up to 10,000 km, then 120 maintenance items, 40 inspections and 40
// kit items, all far ahead except what its kind (i mod 3) makes due.
void fill(Database& db, int from, int to, BenchMainWindow& window)
{
    Transaction tx(db);
    for (int i = from; i < to; ++i) {
        const int vehicle =
            Scalar(db,
                   QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta, 1), ?) "
                                  "RETURNING id"),
                   {QStringLiteral("Vehicle %1").arg(i)})
                .toInt();
        window.ids << vehicle;
        window.names << QStringLiteral("Vehicle %1").arg(i);
        Exec(
            db,
            QStringLiteral(
                "EXECUTE BLOCK (v INTEGER = ?, kind INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN "
                "WHILE (i < 20) DO BEGIN "
                "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) "
                "VALUES (gen_id(gid_tankovani, 1), :v, DATEADD(:i * 7 DAY TO DATE '2025-01-01'), 500 + :i * "
                "500, "
                "300, 10, 30, 'p'); i = i + 1; END "
                "i = 0; WHILE (i < 120) DO BEGIN "
                "INSERT INTO udrzba (id, aid, tachometr, datum, hlidat, opakovat, opakovat_km, "
                "opakovat_mesice, "
                "popis) VALUES (gen_id(gid_udrzba, 1), :v, "
                "IIF(:kind = 2 AND :i < 3, 9000 + :i, 50000 + :i * 100), "
                "DATEADD(:i DAY TO DATE '2030-01-01'), MOD(:i, 3), MOD(:i, 2), 10000, 12, 'item ' || :i); "
                "i = i + 1; END "
                "i = 0; WHILE (i < 40) DO BEGIN "
                "INSERT INTO prohlidky (id, aid, datum, opakovat_mesice, popis, statistiky) VALUES "
                "(gen_id(gid_prohlidky, 1), :v, DATEADD(:i DAY TO DATE '2031-01-01'), 12, 'inspection', 1); "
                "INSERT INTO lekarnicky (id, aid, datum, popis) VALUES (gen_id(gid_lekarnicky, 1), :v, "
                "IIF(:kind = 1 AND :i = 0, DATE '2025-05-01', DATEADD(:i DAY TO DATE '2032-01-01')), 'kit'); "
                "i = i + 1; END END"),
            {vehicle, i % 3});
    }
    tx.commit();
}

bool hasRow(Database& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = Exec(db, sql, values);
    return q.next();
}

// The statements of the check alone; returns how many vehicles have something due.
int statementsAlone(Database& db, const QList<int>& vehicles, double* ms)
{
    QElapsedTimer timer;
    timer.start();
    int due = 0;
    for (const int vehicle : vehicles) {
        Transaction status(db);
        const auto change = Refuelling::ReadLastOdometerChange(db, vehicle);
        const int current = Refuelling::ReadOdometerStatus(db, vehicle, change).currentOdometer;
        status.commit();
        const QVariant o = current + 500;
        const QVariant d = Maintenance::addMonthsClamped(kToday, 1);
        Transaction tx(db);
        if (hasRow(db,
                   QStringLiteral(
                       "SELECT * FROM udrzba WHERE aid=? AND hlidat=0 AND tachometr<=? ORDER BY tachometr"),
                   {vehicle, o}) ||
            hasRow(
                db,
                QStringLiteral("SELECT * FROM udrzba WHERE aid=? AND hlidat=1 AND datum<=? ORDER BY datum"),
                {vehicle, d}) ||
            hasRow(
                db,
                QStringLiteral("SELECT * FROM udrzba WHERE aid=? AND hlidat=2 AND (datum<=? OR tachometr<=?) "
                               "ORDER BY tachometr, datum"),
                {vehicle, d, o}) ||
            hasRow(db, QStringLiteral("SELECT * FROM prohlidky WHERE aid=? AND datum<=? ORDER BY datum"),
                   {vehicle, d}) ||
            hasRow(db, QStringLiteral("SELECT * FROM lekarnicky WHERE aid=? AND datum<=? ORDER BY datum"),
                   {vehicle, d}))
            ++due;
        tx.commit();
    }
    *ms = timer.nsecsElapsed() / 1e6;
    return due;
}

int wholeCheck(double* ms, int* boxes)
{
    int shown = 0;
    *boxes = 0;
    platform().execDialog = [boxes](QDialog*) {
        ++*boxes;
        return 1;
    };
    QElapsedTimer timer;
    timer.start();
    Maintenance::CheckAllVehicles([&shown](Maintenance::Category) { ++shown; });
    *ms = timer.nsecsElapsed() / 1e6;
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 9;
    defaults.fullSizes = {20, 100};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();
    resetPlatform();
    programClock().now = [] { return QDateTime(kToday, QTime(12, 0)); };
    BenchMainWindow window;
    window.vehicleIndex = 0;
    window.connected = true;

    bool missed = false;
    int vehicles = 0;
    std::printf("%10s %12s %12s %8s\n", "vehicles", "alone ms", "check ms", "ratio");
    for (int size : options.sizes()) {
        try {
            fill(db, vehicles, size, window);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the records: %s\n", e.what());
            return 2;
        }
        vehicles = size;
        QList<double> alone, whole;
        for (int r = 0; r < options.runCount() + (options.smallest ? 0 : 1); ++r) {
            double a = 0, b = 0;
            int boxes = 0;
            // Taking turns at going first.
            int dueShown = r % 2 == 1 ? wholeCheck(&b, &boxes) : 0;
            const int dueAlone = statementsAlone(db, window.ids, &a);
            if (r % 2 == 0)
                dueShown = wholeCheck(&b, &boxes);
            if (dueAlone != dueShown || dueShown + boxes != size || window.vehicleIndex != 0) {
                std::fprintf(stderr, "due %d alone, %d shown, %d boxes of %d vehicles\n", dueAlone, dueShown,
                             boxes, size);
                return 1;
            }
            if (r == 0 && !options.smallest)
                continue; // one untimed round from the same warm cache
            alone << a;
            whole << b;
        }
        const double a = Bench::Median(alone);
        const double b = Bench::Median(whole);
        std::printf("%10d %12.1f %12.1f %8.2f\n", size, a, b, b / a);
        if (!Bench::ReportAgainstFloor("maintenance_check", QStringLiteral("vehicles"), size, b / a,
                                       options.target, options.smallest))
            missed = true;
    }
    return missed ? 1 : 0;
}
