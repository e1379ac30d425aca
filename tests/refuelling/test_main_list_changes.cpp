// One refuelling added, changed or deleted: the main list shows it from the rows it holds,
// without a reload, and ends exactly as a reload of the whole vehicle would show it.
#include <algorithm>
#include <memory>

#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

#include "MainListWindow.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "refuelling/MainListModel.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "refuelling/Refuellings.h"
#include "store/CodeLists.h"
#include "store/Connection.h"

using namespace Refuelling;
using Fixture::Refuel;

namespace
{

// The change that a row of oneRowAsAReloadShowsIt makes to the car's log before the list is told
// about it.
enum class Change { Add, Edit, Delete };

// The list as it stands, in order of id, with the status bar and the vehicle's status.
QStringList shown(Fixture::MainListWindow& main)
{
    // Rows are sorted by id so that the comparison with a reload holds whatever order each way of
    // filling the list leaves them in.
    std::vector<TTankovani> rows = main.view->listModel()->rows();
    std::sort(rows.begin(), rows.end(), [](const TTankovani& a, const TTankovani& b) { return a.Id < b.Id; });
    QStringList lines;
    for (const TTankovani& t : rows)
        lines << QStringList{QString::number(t.Id),
                             t.Datum.toString(Qt::ISODate),
                             QString::number(t.Tachometr),
                             QString::number(t.CerpanoL),
                             t.PrumernaSpotreba,
                             t.Vzdalenost,
                             QString::number(t.Ikona),
                             t.Ridic,
                             t.Poznamka}
                     .join(QLatin1Char('|'));
    // The status panels' texts are part of the result, so a row update that leaves any panel stale
    // fails the comparison just as a wrong cell does.
    for (const QLabel* panel : main.panels)
        lines << panel->text();
    const VehicleStatus status = main.vehicleStatus();
    // Seventeen significant digits make a difference in the last bit of the computed consumption
    // or reserve show up in the comparison.
    lines << QString::number(status.quickConsumption, 'g', 17) << QString::number(status.lastRefuelOdometer)
          << QString::number(status.tankVolume) << QString::number(status.reserveVolume, 'g', 17);
    return lines;
}

// Builds a refuelling at 30 per litre with a matching total, so 40 litres cost 1200. Payment, fuel
// and station take the first name of each code list, and value(0) gives an empty string if a list
// is empty.
Record record(int vehicle, const QDate& date, int odometer, double litres, bool full = true)
{
    Record r;
    r.vehicleId = vehicle;
    r.date = date;
    r.odometer = odometer;
    r.volume = litres;
    r.pricePerVolume = 30;
    r.totalPrice = litres * 30;
    r.full = full;
    Database& db = Database::main();
    r.payment = ReadCodeListNames(db, CodeList::PaymentTypes).value(0);
    r.fuel = ReadCodeListNames(db, CodeList::FuelNames).value(0);
    r.station = ReadCodeListNames(db, CodeList::PetrolStations).value(0);
    return r;
}

} // namespace

// QTest data columns need a registered metatype, so without this line the Change column of
// oneRowAsAReloadShowsIt_data would not compile.
Q_DECLARE_METATYPE(Change)

class TestMainListChanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneRowAsAReloadShowsIt_data();
    void oneRowAsAReloadShowsIt();
    void checksAndOtherVehiclesReload();
    void statusReadOncePerVehicleWhileAsked();

private:
    // Owns the data folder and settings. It is released last in cleanup, after the window and the
    // list state that use them.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<Fixture::MainListWindow> m_main;
    // Set by init for each test function and data row, because the vehicle's id comes from the
    // fresh database.
    int m_car = 0;
    QList<int> m_ids; // of the car's refuellings, in the log's order
};

void TestMainListChanges::initTestCase()
{
    // A fixed default locale keeps number and date texts the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Runs before every test function and every data row, so each one starts from a new database
// holding just the six refuellings below.
void TestMainListChanges::init()
{
    m_env = std::make_unique<TestEnvironment>();
    SetDisplayUnits(0);
    QVERIFY(Settings::Mena.write(QStringLiteral("CZK")));
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    // A vehicle without a stored tank: its tank is its largest refuelling, which a change moves.
    m_car = Fixture::AddVehicle(QStringLiteral("Car"), 0);
    // m_ids must line up with the log's indices that the data rows use, so the previous run's ids
    // are dropped first.
    m_ids.clear();
    const QList<Refuel> log{{QDate(2020, 12, 20), 9400, 38},         {QDate(2021, 1, 5), 10000, 40},
                            {QDate(2021, 2, 1), 10600, 42, 30, "n"}, {QDate(2021, 3, 1), 11200, 36},
                            {QDate(2021, 3, 20), 11800, 39},         {QDate(2021, 4, 2), 12500, 44}};
    for (const Refuel& r : log)
        m_ids << Fixture::AddRefuelling(m_car, r);
    // The window is made only after the log is stored.
    m_main = std::make_unique<Fixture::MainListWindow>();
}

void TestMainListChanges::cleanup()
{
    // Teardown runs in the reverse order of init: window, then the list world, then the
    // environment.
    m_main.reset();
    Fixture::CloseListWorld();
    m_env.reset();
}

void TestMainListChanges::oneRowAsAReloadShowsIt_data()
{
    QTest::addColumn<int>("year"); // 0: every year
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("row"); // index into the log for an edit or a delete
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("odometer");
    QTest::addColumn<double>("litres");

    // Row 3 stays at its date and place in the log, and only its odometer and volume change.
    QTest::newRow("edit in place") << 0 << Change::Edit << 3 << QDate(2021, 3, 1) << 11300 << 35.5;
    // Moves after the next row: both its old and its new follower take another distance.
    QTest::newRow("edit moves it") << 0 << Change::Edit << 2 << QDate(2021, 3, 10) << 11500 << 41.0;
    // Row 4 gets a date and odometer (2020-01-01, 5000 km) ahead of the first refuelling
    // (2020-12-20, 9400 km), so it becomes the list's first row and its old neighbours join up.
    QTest::newRow("edit makes it first") << 0 << Change::Edit << 4 << QDate(2020, 1, 1) << 5000 << 30.0;
    // Row 1 goes from 40 to 70 litres, above the largest volume in the log (44), so the tank
    // volume in the vehicle status moves with it.
    QTest::newRow("largest volume changes the tank")
        << 0 << Change::Edit << 1 << QDate(2021, 1, 5) << 10000 << 70.0;
    // 2021-02-15 at 10900 km falls between row 2 (10600) and row 3 (11200).
    QTest::newRow("add in the middle") << 0 << Change::Add << -1 << QDate(2021, 2, 15) << 10900 << 20.0;
    QTest::newRow("add before the first") << 0 << Change::Add << -1 << QDate(2020, 6, 1) << 9000 << 33.0;
    QTest::newRow("add at the end") << 0 << Change::Add << -1 << QDate(2021, 5, 1) << 13000 << 45.0;
    QTest::newRow("delete the first") << 0 << Change::Delete << 0 << QDate() << 0 << 0.0;
    QTest::newRow("delete a middle one") << 0 << Change::Delete << 2 << QDate() << 0 << 0.0;
    QTest::newRow("delete the last") << 0 << Change::Delete << 5 << QDate() << 0 << 0.0;
    // A year's list: its first row has no predecessor, whatever came before the year.
    QTest::newRow("year: edit out of it") << 2021 << Change::Edit << 1 << QDate(2020, 12, 25) << 9900 << 40.0;
    // Row 0 moves from 2020-12-20 to 2021-01-02, so it enters the 2021 list as its new first row.
    QTest::newRow("year: edit into it") << 2021 << Change::Edit << 0 << QDate(2021, 1, 2) << 9950 << 38.0;
    QTest::newRow("year: add outside") << 2021 << Change::Add << -1 << QDate(2019, 1, 1) << 8000 << 30.0;
    // Row 1 is the first refuelling of 2021, so deleting it leaves the next one without a
    // predecessor in the year's list.
    QTest::newRow("year: delete its first") << 2021 << Change::Delete << 1 << QDate() << 0 << 0.0;
}

void TestMainListChanges::oneRowAsAReloadShowsIt()
{
    QFETCH(int, year);
    QFETCH(Change, change);
    QFETCH(int, row);
    QFETCH(QDate, date);
    QFETCH(int, odometer);
    QFETCH(double, litres);
    // For a year's list the year must be in the year box before the vehicle's list is shown for
    // it.
    if (year > 0)
        m_main->cboRok->addItem(QString::number(year));
    QVERIFY(Fixture::ShowVehicleList(*m_main, m_car, QStringLiteral("Car"), year > 0 ? 1 : 0, 0));
    const QString before = m_main->panels[0]->text();

    Database& db = Database::main();
    int id = 0;
    switch (change) {
    case Change::Add:
        id = Insert(db, record(m_car, date, odometer, litres), {QStringLiteral("Club"), 25});
        break;
    case Change::Edit:
        id = m_ids.at(row);
        // Editing row 2 stores it as not full (full is row != 2), and every other edited row as
        // full.
        Update(db, id, record(m_car, date, odometer, litres, row != 2));
        break;
    case Change::Delete:
        id = m_ids.at(row);
        Delete(db, id);
        break;
    }
    // The spy and the reload count are taken after the database change and before
    // ShowRefuellingChange. Zero resets and an unchanged count then show that the list took the
    // change row by row, without a reset or reload.
    QSignalSpy resets(m_main->view->listModel(), &QAbstractItemModel::modelReset);
    const int reloads = m_main->listReloads;
    ShowRefuellingChange(id);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(m_main->listReloads, reloads);
    const QStringList updated = shown(*m_main);
    QVERIFY(m_main->panels[0]->text() != before || change == Change::Add);

    // A full reload of the vehicle. Whatever the row update showed must match it line for line.
    m_main->AktualizujSeznamVST();
    QCOMPARE(updated, shown(*m_main));
}

void TestMainListChanges::checksAndOtherVehiclesReload()
{
    QVERIFY(Fixture::ShowVehicleList(*m_main, m_car, QStringLiteral("Car"), 0, 0));
    // A check's marks hang on the vehicle's average, which any change moves: the check reloads.
    m_main->showSuspiciousRefuellings(10);
    // Row 3's volume goes from 36 to 60 litres while the list shows the suspicious check.
    Update(Database::main(), m_ids.at(3), record(m_car, QDate(2021, 3, 1), 11200, 60));
    QSignalSpy resets(m_main->view->listModel(), &QAbstractItemModel::modelReset);
    ShowRefuellingChange(m_ids.at(3));
    // Exactly one reset, and the mode stays SuspiciousCheck, so the check was reloaded rather than
    // updated row by row.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(m_main->log.mode(), MainListMode::SuspiciousCheck);

    // A refuelling moved to another vehicle leaves this list.
    m_main->AktualizujSeznamVST();
    const int other = Fixture::AddVehicle(QStringLiteral("Other"));
    Update(Database::main(), m_ids.at(5), record(other, QDate(2021, 4, 2), 12500, 44));
    ShowRefuellingChange(m_ids.at(5));
    // The log had six rows, so moving one to the other vehicle leaves five.
    QCOMPARE(m_main->view->listModel()->rowCount(), 5);
    const QStringList updated = shown(*m_main);
    m_main->AktualizujSeznamVST();
    QCOMPARE(updated, shown(*m_main));
}

// While the guard returned by readStatusOncePerVehicle lives, each vehicle's status is read once
// and then repeated. Once the guard is destroyed, a new read sees the refuelling added meanwhile.
void TestMainListChanges::statusReadOncePerVehicleWhileAsked()
{
    QVERIFY(Fixture::ShowVehicleList(*m_main, m_car, QStringLiteral("Car"), 0, 0));
    const int other = Fixture::AddVehicle(QStringLiteral("Other"));
    Fixture::AddRefuelling(other, {QDate(2021, 1, 1), 500, 30});
    Refuelling::VehicleLogState& list = m_main->log;
    {
        const auto once = list.readStatusOncePerVehicle();
        list.VypoctiRychlouSpotrebu(m_car);
        QCOMPARE(list.vehicleStatus().lastRefuelOdometer, 12500);
        Fixture::AddRefuelling(m_car, {QDate(2021, 5, 1), 13000, 40});
        // Another vehicle's status is its own; asking for the first again gives what was read.
        list.VypoctiRychlouSpotrebu(other);
        QCOMPARE(list.vehicleStatus().lastRefuelOdometer, 500);
        list.VypoctiRychlouSpotrebu(m_car);
        QCOMPARE(list.vehicleStatus().lastRefuelOdometer, 12500);
    }
    list.VypoctiRychlouSpotrebu(m_car);
    QCOMPARE(list.vehicleStatus().lastRefuelOdometer, 13000);
}

// Runs every test function with an application object, which the window's widgets need.
QTEST_MAIN(TestMainListChanges)
#include "test_main_list_changes.moc"
