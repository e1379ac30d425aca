// The due check on a real database: the inclusive limits, the five statements' order and
// categories, the menu's "nothing is due" box against the silent start-up, and the check of
// every vehicle, which ends on the vehicle it started from without reloading the main list; the
// check's query alone, for any vehicle.

#include <memory>

#include <QtTest>

#include "MaintenanceFixtures.h"
#include "core/Settings.h"
#include "maintenance/DueCheck.h"
#include "maintenance/DueQuery.h"

using namespace Maintenance;
using namespace Mnt;

Q_DECLARE_METATYPE(Maintenance::Category)

class TestDueCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void firstDue_data();
    void firstDue();
    void nothingDue_data();
    void nothingDue();
    void noVehicleDoesNothing();
    void statusComputedAnew();
    void allVehicles();
    void queryOfAnyVehicle();

private:
    QList<Category> run(CheckOrigin origin);

    std::unique_ptr<World> m_world;
    int m_car = 0;
};

void TestDueCheck::initTestCase()
{
    m_world = std::make_unique<World>(3);
    m_car = m_world->vehicles.first();
}

void TestDueCheck::cleanupTestCase()
{
    m_world.reset();
}

void TestDueCheck::init()
{
    ClearRecords();
    m_world->window.vehicleIndex = 0;
    m_world->window.listReloads = 0;
    QVERIFY(Settings::UdrzbaMesice.write(1));
    QVERIFY(Settings::UdrzbaKm.write(500));
    setNow(QDateTime(QDate(2025, 1, 31), QTime(10, 0)));
}

QList<Category> TestDueCheck::run(CheckOrigin origin)
{
    QList<Category> shown;
    ZjistiUdrzbuExecute(origin, [&](Category c) {
        QVERIFY(!Database::main().inTransaction()); // no transaction held while a window shows
        shown << c;
    });
    return shown;
}

void TestDueCheck::firstDue_data()
{
    QTest::addColumn<QString>("rows"); // what the case writes
    QTest::addColumn<int>("expected"); // -1: nothing due
    // Last refuelling at 10,000 (no trips), UdrzbaKm 500, today 31 Jan 2025, UdrzbaMesice 1.
    QTest::newRow("odometer at the limit") << "odo 10500" << int(Category::Udrzba);
    QTest::newRow("odometer past the limit") << "odo 10501" << -1;
    QTest::newRow("date on the clamped month end") << "date 2025-02-28" << int(Category::Udrzba);
    QTest::newRow("date after the month end") << "date 2025-03-01" << -1;
    QTest::newRow("date-watched ignores a low odometer") << "date-low" << -1;
    QTest::newRow("both by odometer") << "both-odo" << int(Category::Udrzba);
    QTest::newRow("both by date") << "both-date" << int(Category::Udrzba);
    QTest::newRow("inspection") << "inspection" << int(Category::Prohlidky);
    QTest::newRow("only a kit") << "kit" << int(Category::Lekarnicka);
    QTest::newRow("maintenance before inspection and kit") << "all" << int(Category::Udrzba);
    QTest::newRow("inspection before kit") << "inspection+kit" << int(Category::Prohlidky);
    QTest::newRow("null dates are never due") << "null" << -1;
    QTest::newRow("another vehicle's rows") << "other" << -1;
}

void TestDueCheck::firstDue()
{
    QFETCH(QString, rows);
    QFETCH(int, expected);
    AddRefuelling(m_car, QDate(2025, 1, 10), 10000);
    const QDate far(2030, 1, 1);
    if (rows == "odo 10500")
        AddItem(m_car, 0, 10500, far);
    if (rows == "odo 10501")
        AddItem(m_car, 0, 10501, QDate(2020, 1, 1)); // an old date does not matter when not watched
    if (rows == "date 2025-02-28")
        AddItem(m_car, 1, 99999, QDate(2025, 2, 28));
    if (rows == "date 2025-03-01")
        AddItem(m_car, 1, 0, QDate(2025, 3, 1));
    if (rows == "date-low")
        AddItem(m_car, 1, 0, far);
    if (rows == "both-odo")
        AddItem(m_car, 2, 10100, far);
    if (rows == "both-date")
        AddItem(m_car, 2, 99999, QDate(2025, 1, 1));
    if (rows == "inspection" || rows == "all" || rows == "inspection+kit")
        AddInspection(m_car, QDate(2025, 2, 1));
    if (rows == "kit" || rows == "all" || rows == "inspection+kit")
        AddKit(m_car, QDate(2025, 1, 31));
    if (rows == "all")
        AddItem(m_car, 0, 9000, far);
    if (rows == "null") {
        AddItem(m_car, 1, 0, NullDate());
        AddInspection(m_car, NullDate());
        AddKit(m_car, NullDate());
    }
    if (rows == "other") {
        AddItem(m_world->vehicles.at(1), 0, 0, far);
        AddKit(m_world->vehicles.at(1), QDate(2020, 1, 1));
    }
    ScriptedDialogs dialogs;
    const QList<Category> shown = run(CheckOrigin::Startup);
    if (expected < 0) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown, QList<Category>{Category(expected)});
    }
    QVERIFY(dialogs.shown.isEmpty()); // the start-up never says that nothing is due
}

void TestDueCheck::nothingDue_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("menu") << true;
    QTest::newRow("start-up") << false;
}

void TestDueCheck::nothingDue()
{
    QFETCH(bool, fromMenu);
    // No refuellings: the current odometer is 0, so O is K itself.
    AddItem(m_car, 0, 501, QDate(2020, 1, 1));
    ScriptedDialogs dialogs;
    QVERIFY(run(fromMenu ? CheckOrigin::Menu : CheckOrigin::Startup).isEmpty());
    if (fromMenu) {
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().className, QStringLiteral("TfmInfo"));
        QVERIFY(dialogs.shown.first().text.contains(QStringLiteral("Car 1")));
    } else {
        QVERIFY(dialogs.shown.isEmpty());
    }
    AddItem(m_car, 0, 500, QDate(2020, 1, 1));
    QCOMPARE(run(CheckOrigin::Startup), QList<Category>{Category::Udrzba});
}

void TestDueCheck::noVehicleDoesNothing()
{
    AddItem(m_car, 0, 0, QDate(2020, 1, 1));
    m_world->window.vehicleIndex = -1;
    ScriptedDialogs dialogs;
    m_world->window.statusReads = 0;
    QVERIFY(run(CheckOrigin::Menu).isEmpty());
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(m_world->window.statusReads, 0);
}

void TestDueCheck::statusComputedAnew()
{
    // The check reads the settings and the vehicle's odometer afresh: the trip's 12,800 counts.
    AddRefuelling(m_car, QDate(2025, 1, 10), 12300);
    AddTrip(m_car, QDateTime(QDate(2025, 1, 20), QTime(8, 0)), 12300, 12800);
    AddItem(m_car, 0, 13000, QDate(2030, 1, 1));
    m_world->window.status.currentOdometer = 0;
    QVERIFY(Settings::UdrzbaKm.write(100));
    QVERIFY(run(CheckOrigin::Startup).isEmpty());
    QVERIFY(Settings::UdrzbaKm.write(200));
    QCOMPARE(run(CheckOrigin::Startup), QList<Category>{Category::Udrzba});
    QCOMPARE(m_world->window.status.currentOdometer, 12800);
}

void TestDueCheck::allVehicles()
{
    const QList<int>& cars = m_world->vehicles;
    AddRefuelling(cars.at(0), QDate(2025, 1, 1), 5000);
    AddRefuelling(cars.at(1), QDate(2025, 1, 1), 20000);
    AddRefuelling(cars.at(2), QDate(2025, 1, 1), 40000);
    AddKit(cars.at(0), QDate(2025, 1, 1));  // due
    AddItem(cars.at(2), 0, 40100, QDate()); // due
    m_world->window.vehicleIndex = 1;
    m_world->window.loudSelections = 0;
    m_world->window.quietSelections = 0;
    QStringList seen;
    ScriptedDialogs dialogs;
    CheckAllVehicles([&](Category c) {
        const QString word = c == Category::Lekarnicka ? QStringLiteral("lekarnicka")
                             : c == Category::Udrzba   ? QStringLiteral("udrzba")
                                                       : QStringLiteral("other");
        seen << m_world->window.currentVehicleText() + QLatin1Char(':') + word;
    });
    QCOMPARE(seen, (QStringList{QStringLiteral("Car 1:lekarnicka"), QStringLiteral("Car 3:udrzba")}));
    QCOMPARE(dialogs.shown.size(), 1); // Car 2: nothing due
    QVERIFY(dialogs.shown.first().text.contains(QStringLiteral("Car 2")));
    QCOMPARE(m_world->window.vehicleIndex, 1);
    QCOMPARE(m_world->window.loudSelections, 0);
    QCOMPARE(m_world->window.quietSelections, 4);
    QCOMPARE(m_world->window.listReloads, 0);
    // The status values belong to the vehicle shown again.
    QCOMPARE(m_world->window.statusVehicle, cars.at(1));
    QCOMPARE(m_world->window.status.currentOdometer, 20000);
}

void TestDueCheck::queryOfAnyVehicle()
{
    // The query answers for the vehicle it is given, by that vehicle's own odometer, whichever
    // vehicle the main window shows, and neither selects a vehicle nor shows anything.
    const QList<int>& cars = m_world->vehicles;
    AddRefuelling(cars.at(0), QDate(2025, 1, 1), 30000);
    AddRefuelling(cars.at(1), QDate(2025, 1, 1), 20000);
    AddItem(cars.at(1), 0, 20500, QDate(2030, 1, 1)); // due: 20,000 + 500
    AddItem(cars.at(2), 0, 501, QDate(2030, 1, 1));   // not due: no refuellings, so 0 + 500
    AddInspection(cars.at(2), QDate(2025, 2, 28));    // due: the clamped month end
    const int selections = m_world->window.loudSelections + m_world->window.quietSelections;
    ScriptedDialogs dialogs;
    Database& db = Database::main();
    Transaction tx(db);
    QCOMPARE(DueCategoryOf(db, cars.at(0)), std::nullopt);
    QCOMPARE(DueCategoryOf(db, cars.at(1)), std::optional<Category>(Category::Udrzba));
    QCOMPARE(m_world->window.status.currentOdometer, 20000);
    QCOMPARE(DueCategoryOf(db, cars.at(2)), std::optional<Category>(Category::Prohlidky));
    tx.commit();
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(m_world->window.vehicleIndex, 0);
    QCOMPARE(m_world->window.loudSelections + m_world->window.quietSelections, selections);
}

QTEST_MAIN(TestDueCheck)
#include "test_due_check.moc"
