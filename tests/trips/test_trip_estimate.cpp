// The fuel estimate on one real database: the average consumption, the fuel left after the
// trips since the last refuelling (whole litres, halves to even; never below zero), the range
// ("?" without a consumption), the last trip by arrival, and the texts without group separators.

#include <memory>

#include <QtTest>

#include "../refuelling/RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "store/Connection.h"
#include "trips/TripEstimate.h"

using namespace Trips;

// One trip as a data row gives it: departure, arrival and end reading. estimate() stores each with
// a start 100 below its end, so every trip drives 100 km by the odometer.
struct EstimateTrip {
    QDateTime departure;
    QDateTime arrival;
    int end = 0;
};
using Refuels = QList<QPair<int, double>>; // odometer and litres, a month apart from January 2023
// The metatype lets QList<EstimateTrip> serve as a QTest data column. Without it, addColumn and
// QFETCH in estimate_data() and estimate() do not compile.
Q_DECLARE_METATYPE(QList<EstimateTrip>)

class TestTripEstimate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void estimate_data();
    void estimate();
    void estimateInGallonsAndMiles();
    void vehicleWithoutTank();
    void leavesTheMainWindowsValuesAlone();

private:
    // Lives for the whole case. cleanupTestCase() resets it last, after the database is
    // disconnected, because the database file lies in its data folder.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestTripEstimate::initTestCase()
{
    // The environment comes first: the new database is installed into its data folder, then
    // connected, and the connection must succeed before any test runs.
    m_env = std::make_unique<TestEnvironment>();
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
}

void TestTripEstimate::init()
{
    // estimate() sets a locale per row (de_DE in one), so each test starts again from en_US. The
    // trips and refuellings are deleted before the vehicles they were added for.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char* table : {"jizdy", "tankovani", "auta"})
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

void TestTripEstimate::cleanupTestCase()
{
    // Disconnects before the locale and the environment go, since the environment still holds the
    // database file.
    OdpojDBExecute();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

void TestTripEstimate::estimate_data()
{
    QTest::addColumn<Refuels>("refuels");
    QTest::addColumn<QList<EstimateTrip>>("trips");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("consumption");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("range");

    // Every trip runs on 1 March 2023, after both refuellings, which are dated 10 January and 10
    // February.
    const QDateTime march(QDate(2023, 3, 1), QTime(8, 0));
    const auto trip = [&march](int end, int hours = 1) {
        return EstimateTrip{march, march.addSecs(hours * 3600), end};
    };
    // 40 l at 10000 and 45.5 l at 10500: 40 l over 500 km gives the 8 l/100 km of most rows.
    const Refuels twoRefuels{{10000, 40.0}, {10500, 45.5}};

    // 40 l over 500 km; 45.5 l count 46; 200 km at 8 l/100 km leave 30 l for 375 km.
    QTest::newRow("trips after the last refuelling")
        << twoRefuels << QList<EstimateTrip>{trip(10700)} << "en_US"
        << "Average consumption: 8.00"
        << "Estimated fuel in the tank: 30.00 l"
        << "Estimated range: 375.00 km";
    // The trip ends at 10400, below the last refuelling's 10500, so nothing is taken off. 44.5
    // rounds to 44, and 44 l at 8 l/100 km reach 550 km.
    QTest::newRow("44.5 litres count 44")
        << Refuels{{10000, 40.0}, {10500, 44.5}} << QList<EstimateTrip>{trip(10400)} << "en_US"
        << "Average consumption: 8.00"
        << "Estimated fuel in the tank: 44.00 l"
        << "Estimated range: 550.00 km";
    // 10500 − 10500 = 0 km driven, so the tank keeps 46 l (45.5 rounded to even) for 46 / 8 × 100
    // = 575 km.
    QTest::newRow("trip ends at the refuelling's reading")
        << twoRefuels << QList<EstimateTrip>{trip(10500)} << "en_US"
        << "Average consumption: 8.00"
        << "Estimated fuel in the tank: 46.00 l"
        << "Estimated range: 575.00 km";
    // Without trips there is a consumption but no fuel or range: both show "?".
    QTest::newRow("no trips") << twoRefuels << QList<EstimateTrip>{} << "en_US"
                              << "Average consumption: 8.00"
                              << "Estimated fuel in the tank: ?"
                              << "Estimated range: ?";
    // One refuelling gives no distance to divide by, so the consumption is 0.00. The 200 km then
    // take nothing off the 46 l, and the range is "?".
    QTest::newRow("one refuelling: no consumption to divide by")
        << Refuels{{10500, 45.5}} << QList<EstimateTrip>{trip(10700)} << "en_US"
        << "Average consumption: 0.00"
        << "Estimated fuel in the tank: 46.00 l"
        << "Estimated range: ?";
    // With no refuelling at all, the tank shows 0.00 l rather than "?", and the range is "?".
    QTest::newRow("no refuelling") << Refuels{} << QList<EstimateTrip>{trip(10700)} << "en_US"
                                   << "Average consumption: 0.00"
                                   << "Estimated fuel in the tank: 0.00 l"
                                   << "Estimated range: ?";
    // 9500 km at 8 l/100 km need 760 l against 46 l. The fuel stops at 0.00 l and the range at
    // 0.00 km.
    QTest::newRow("more driven than the tank held")
        << twoRefuels << QList<EstimateTrip>{trip(20000)} << "en_US"
        << "Average consumption: 8.00"
        << "Estimated fuel in the tank: 0.00 l"
        << "Estimated range: 0.00 km";
    // The later departure arrives first: the trip arriving last counts (10600: 38 l).
    QTest::newRow("last trip by arrival")
        << twoRefuels
        << QList<EstimateTrip>{{march.addSecs(3600), march.addSecs(2 * 3600), 10700},
                               {march, march.addSecs(4 * 3600), 10600}}
        << "en_US"
        << "Average consumption: 8.00"
        << "Estimated fuel in the tank: 38.00 l"
        << "Estimated range: 475.00 km";
    // 5 l over 500 km is 1 l/100 km, and 46 l give 4600 km. The German texts use a decimal comma
    // and print 4600,00 with no dot between the thousands.
    QTest::newRow("no group separator")
        << Refuels{{10000, 5.0}, {10500, 45.5}} << QList<EstimateTrip>{trip(10500)} << "de_DE"
        << "Average consumption: 1,00"
        << "Estimated fuel in the tank: 46,00 l"
        << "Estimated range: 4600,00 km";
}

void TestTripEstimate::estimate()
{
    QFETCH(Refuels, refuels);
    QFETCH(QList<EstimateTrip>, trips);
    QFETCH(QString, locale);
    // The row's locale decides the separators in the texts; init() puts en_US back for the next
    // test.
    QLocale::setDefault(QLocale(locale));
    // The second argument is 50 here. vehicleWithoutTank() passes 0 and gets tankMissing.
    const int vehicle = Fixture::AddVehicle(QStringLiteral("Alpha"), 50);
    // Refuelling i is dated the 10th of month 1 + i in 2023, so the list order is also the date
    // order.
    for (int i = 0; i < refuels.size(); ++i)
        Fixture::AddRefuelling(vehicle, {QDate(2023, 1 + i, 10), refuels[i].first, refuels[i].second});
    for (const EstimateTrip& t : trips)
        Fixture::AddTrip(vehicle, Fixture::Trip{t.departure, t.end - 100, t.end, t.arrival});

    // The estimate is read inside a transaction that is committed once the read is done.
    Transaction tx(Database::main());
    const FuelEstimate estimate = ReadFuelEstimate(Database::main(), vehicle);
    tx.commit();
    QVERIFY(!estimate.tankMissing);
    // Checked on every row, including 110, where more fuel was driven than the tank held.
    QVERIFY(estimate.remainingFuel >= 0);
    const EstimateTexts texts = EstimateTextsOf(estimate);
    QTEST(texts.consumption, "consumption");
    QTEST(texts.remainingFuel, "remaining");
    QTEST(texts.range, "range");
}

// The same vehicle as elsewhere: 100 km after 45.5 l leave 38 l and 475 km. The three figures
// 35.31, 8.36 and 295.15 match 8 l/100 km, 38 l and 475 km converted to imperial gallons and
// miles.
void TestTripEstimate::estimateInGallonsAndMiles()
{
    // 8 l/100 km, 38 litres left and 475 km to go, in the units of the settings.
    Fixture::UseDisplayUnits(1);
    const int vehicle = Fixture::AddVehicle(QStringLiteral("Alpha"), 50);
    Fixture::AddRefuelling(vehicle, {QDate(2023, 1, 10), 10000, 40});
    Fixture::AddRefuelling(vehicle, {QDate(2023, 2, 10), 10500, 45.5});
    Fixture::AddTrip(vehicle, Fixture::Trip{QDateTime(QDate(2023, 3, 1), QTime(8, 0)), 10500, 10600});
    // The units go back to 0 before any compare, so a failing QCOMPARE, which returns at once,
    // cannot leave the next tests in gallons.
    const EstimateTexts texts = EstimateTextsOf(ReadFuelEstimate(Database::main(), vehicle));
    Fixture::UseDisplayUnits(0);
    QCOMPARE(texts.consumption, QStringLiteral("Average consumption: 35.31"));
    QCOMPARE(texts.remainingFuel, QStringLiteral("Estimated fuel in the tank: 8.36 gal"));
    QCOMPARE(texts.range, QStringLiteral("Estimated range: 295.15 mi"));
}

void TestTripEstimate::vehicleWithoutTank()
{
    // A tank of 0 marks the tank as missing. All three texts, even the consumption, are "?"
    // although a refuelling exists.
    const int vehicle = Fixture::AddVehicle(QStringLiteral("Alpha"), 0);
    Fixture::AddRefuelling(vehicle, {QDate(2023, 1, 10), 10000, 40});
    const FuelEstimate estimate = ReadFuelEstimate(Database::main(), vehicle);
    QVERIFY(estimate.tankMissing);
    const EstimateTexts texts = EstimateTextsOf(estimate);
    QCOMPARE(texts.consumption, QStringLiteral("Average consumption: ?"));
    QCOMPARE(texts.remainingFuel, QStringLiteral("Estimated fuel in the tank: ?"));
    QCOMPARE(texts.range, QStringLiteral("Estimated range: ?"));
}

void TestTripEstimate::leavesTheMainWindowsValuesAlone()
{
    const int vehicle = Fixture::AddVehicle(QStringLiteral("Alpha"), 50);
    Fixture::AddRefuelling(vehicle, {QDate(2023, 1, 10), 10000, 40});
    Fixture::AddRefuelling(vehicle, {QDate(2023, 2, 10), 10500, 45.5});
    // An odometer change is added so that the estimate has one to consider; the window's own
    // offset of 7 must still survive the read.
    Fixture::AddOdometerChange(vehicle, QDate(2022, 1, 1), 5000, 100);
    FakeMainWindow main;
    main.status.quickConsumption = 5.5;
    main.status.odometerChangeOffset = 7;
    main.status.lastTripOdometer = 123;
    // The estimate works out its own 8 l/100 km from the two refuellings. The fake window's status
    // keeps 5.5, 7 and 123, and is never read.
    QCOMPARE(ReadFuelEstimate(Database::main(), vehicle).quickConsumption, 8.0);
    QCOMPARE(main.vehicleStatus().quickConsumption, 5.5);
    QCOMPARE(main.vehicleStatus().odometerChangeOffset, 7);
    QCOMPARE(main.vehicleStatus().lastTripOdometer, 123);
    QCOMPARE(main.statusReads, 0); // nor read again for this vehicle
}

QTEST_GUILESS_MAIN(TestTripEstimate)
#include "test_trip_estimate.moc"
