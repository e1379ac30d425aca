/*
 * Checks the statistics that VehicleStatsBuilder makes for one vehicle over a date range, on a
 * database that init empties before every test. Build fills a request with a fixed caption and the
 * fixed day kToday, and the tests look up rows by label through Find and ValueOf, then check the
 * values, the notices, the outcome and the brief report lines. A few tests also load the main
 * refuelling list or the report variables from the same rows, so both sides must give the same
 * text. Tests that switch display units, settings or the locale set them back before comparing.
 * failedSteps drops tables and must run last.
 */
#include <QtTest>

#include "StatsFixtures.h"
#include "core/DisplayUnits.h"
#include "core/Settings.h"
#include "refuelling/MainList.h"
#include "refuelling/RefuellingReport.h"
#include "statistics/StatsRange.h"
#include "statistics/VehicleStatsBuilder.h"

using namespace Statistics;
using StatsFixture::Find;
using StatsFixture::ValueOf;

namespace
{

// The day every request gives as today. Inspection deadlines count from it, so an inspection due
// on it shows as "3/15/2024" under the US locale.
const QDate kToday(2024, 3, 15);

// Builds statistics of one vehicle from the first date to the second, both inclusive, with the
// caption "Octavia [AB123]" and kToday. An empty fuel name means no fuel filter.
VehicleStats Build(int vehicle, const QDate& from, const QDate& to, const QString& fuel = {},
                   bool* tankNoticeShown = nullptr)
{
    // Stands in when the caller passes no flag, so each such build acts as the first one of an
    // opening and may report the missing tank.
    bool shown = false;
    VehicleStatsRequest request;
    request.vehicleId = vehicle;
    request.caption = QStringLiteral("Octavia [AB123]");
    request.from = from;
    request.to = to;
    request.fuelName = fuel;
    request.today = kToday;
    // The flag goes in by reference. The builder sets it when it reports the tank taken from the
    // refuellings, and it stays quiet while the flag is set (tankFromTheLargestRefuelling).
    return VehicleStatsBuilder(Database::main()).build(request, tankNoticeShown ? *tankNoticeShown : shown);
}

// One whole calendar year. The default, 2023, holds the dates of ThreeRefuellings.
VehicleStats BuildYear(int vehicle, int year = 2023)
{
    return Build(vehicle, QDate(year, 1, 1), QDate(year, 12, 31));
}

// The three refuellings of the figures: 40 l full at 1000 km, 30 l partial at 1500, 35 l full at 2000.
int ThreeRefuellings(const QVariant& fuel = {})
{
    // A 50 l tank and a 6 l reserve: in UK gallons they show as 11 gal and 1.32 gal in
    // figuresInGallonsAndMiles.
    const int car = Fixture::AddVehicle(QStringLiteral("Octavia"), 50, 6);
    Fixture::AddRefuelling(car, {QDate(2023, 1, 1), 1000, 40, 30, QStringLiteral("p"), {}, {}, {}, fuel});
    // "n" marks a refuelling that did not fill the tank and "p" a full one. At 30 a litre, the 105
    // l cost 3,150.00.
    Fixture::AddRefuelling(car, {QDate(2023, 1, 11), 1500, 30, 30, QStringLiteral("n"), {}, {}, {}, fuel});
    Fixture::AddRefuelling(car, {QDate(2023, 1, 31), 2000, 35, 30, QStringLiteral("p"), {}, {}, {}, fuel});
    return car;
}

// Labels in row order, for rows whose label has no Dlg key, such as "Km/l".
QStringList Labels(const VehicleStats& stats)
{
    QStringList labels;
    for (const StatRow& row : stats.rows)
        labels << row.label;
    return labels;
}

} // namespace

// Each test adds its own vehicles to tables that init empties, so no test sees another's rows
// except where failedSteps drops a table.
class TestVehicleStats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void figuresOfThreeRefuellings();
    void figuresInGallonsAndMiles();
    void averageOfConsumptionsAsThePrintGivesIt_data();
    void averageOfConsumptionsAsThePrintGivesIt();
    void oneRefuellingDropsTheAverages();
    void tankFromTheLargestRefuelling();
    void tankAgreesWithTheMainList();
    void inspections();
    void manufacturerConsumption_data();
    void manufacturerConsumption();
    void wrongManufacturerConsumptionIsReported();
    void manufacturerConsumptionReadUnderAnotherLocale_data();
    void manufacturerConsumptionReadUnderAnotherLocale();
    void fidelityPoints();
    void odometerReplacement_data();
    void odometerReplacement();
    void fuelFilter();
    void refuellingInterval();
    void latestRefuellingFillsTheTank();
    void briefReport();
    void noRefuellings();
    void vehicleWithoutTypeOwnerOrFuel();
    void equalReadings();
    void tyres();
    void lastTripDriver_data();
    void lastTripDriver();
    void lastRefuellingDriver_data();
    void lastRefuellingDriver();
    void failedSteps_data();
    void failedSteps();

private:
    // Opened once in initTestCase and closed once in cleanupTestCase. Only the table contents are
    // reset between tests.
    StatsFixture::World m_world;
};

void TestVehicleStats::initTestCase()
{
    QVERIFY(m_world.open());
}

void TestVehicleStats::init()
{
    // Empties the tables but keeps them, so a table dropped by failedSteps stays missing for the
    // later rows of that test.
    StatsFixture::ClearTables();
}

void TestVehicleStats::cleanupTestCase()
{
    m_world.close();
}

void TestVehicleStats::figuresOfThreeRefuellings()
{
    const VehicleStats stats = BuildYear(ThreeRefuellings());
    QCOMPARE(stats.outcome, VehicleStats::Outcome::Done);
    QVERIFY(stats.notices.empty());
    QCOMPARE(stats.rows.front().kind, RowKind::Header);
    QCOMPARE(stats.rows.front().label, QStringLiteral("Octavia [AB123]"));
    QCOMPARE(stats.rows.front().value, kBlockMark);
    // The list shows neither consumption as a valid one (a partial refuelling and the full one
    // after it): no average of the consumptions.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatAverageFromAverConsumption")), QStringLiteral(" - "));
    // 2000 − 1000 km, from the first reading to the last, grouped with a comma under the US
    // locale.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatTotalDistance")), QStringLiteral("1,000"));
    // Consumed over all litres: 30 + 35 = 70 l after the first refuelling, then 40 + 30 + 35 = 105
    // l in all.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatTotalFuel")), QStringLiteral("70.00/105.00"));
    // 1000 km / 70 l = 14.29, shown as a whole 14.
    QCOMPARE(ValueOf(stats.rows, QStringLiteral("Km/l")), QStringLiteral("14"));
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatFuelExpenditures")), QStringLiteral("3,150.00"));
    // 3,150.00 of fuel over 1000 km.
    QCOMPARE(ValueOf(stats.rows, QStringLiteral("Average price per km (fuel only)")), QStringLiteral("3.15"));
    QCOMPARE(stats.distance, 1000.0);
}

void TestVehicleStats::figuresInGallonsAndMiles()
{
    // Prices per gallon, the tank and reserve in gallons, the price per mile.
    Fixture::UseDisplayUnits(1);
    const VehicleStats stats = BuildYear(ThreeRefuellings());
    // Set back before the compares, so a failing compare does not leave the later tests in
    // gallons.
    Fixture::UseDisplayUnits(0);
    // 30 a litre × 4.546 l in a UK gallon ≈ 136.38.
    QCOMPARE(ValueOf(stats.rows, QStringLiteral("Average price per gal")), QStringLiteral("136.38"));
    // 3.15 a km × 1.609 km in a mile ≈ 5.07.
    QCOMPARE(ValueOf(stats.rows, QStringLiteral("Average price per mi (fuel only)")), QStringLiteral("5.07"));
    // The 50 l tank is 11 gal and the 6 l reserve is 1.32 gal.
    QVERIFY(Find(stats.rows, Dlg("dlgStatDistanceFullTank"))->label.endsWith(QStringLiteral("(11 gal)")));
    QVERIFY(Find(stats.rows, Dlg("dlgStatDistanceReserve"))->label.endsWith(QStringLiteral("(1.32 gal)")));
}

// The average of the consumptions by its one rule, on the statistics' page and under the
// consumption column of the print of the same rows: the consumptions the list shows, their mean
// cut at hundredths (not rounded), converted only then.
void TestVehicleStats::averageOfConsumptionsAsThePrintGivesIt_data()
{
    // Written to the settings before each row and set back to true by the guard in the test.
    QTest::addColumn<bool>("validOnly"); // [obecne] PlatnaSpotreba
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<double>>("litres"); // at 1000, 1500, 2000, ... km
    QTest::addColumn<QString>("partial");      // the refuellings that were not full, by their 1-based place
    QTest::addColumn<double>("average");       // l/100 km
    // 6.30, 6.41 and 6.42: a mean of 6.3766..., cut to 6.37.
    const QList<double> cut{40, 31.5, 32.05, 32.1};
    QTest::newRow("the mean cut") << true << 0 << cut << QString() << 6.37;
    QTest::newRow("the mean cut, then in UK gallons") << true << 1 << cut << QString() << 6.37;
    // 8.00 (the 2nd), then the partial 3rd (8.00 from the 2nd's 40 l) and the full 4th after it
    // (7.00), which are no valid consumptions, then 6.60 (the 5th).
    const QList<double> partial{40, 40, 30, 35, 33};
    // Valid consumptions only: (8.00 + 6.60) / 2 = 7.30.
    QTest::newRow("valid consumptions only") << true << 0 << partial << "3" << 7.3;
    // Every consumption: (8.00 + 8.00 + 7.00 + 6.60) / 4 = 7.40.
    QTest::newRow("every consumption") << false << 0 << partial << "3" << 7.4;
}

void TestVehicleStats::averageOfConsumptionsAsThePrintGivesIt()
{
    QFETCH(bool, validOnly);
    QFETCH(int, unit);
    QFETCH(QList<double>, litres);
    QFETCH(QString, partial);
    QFETCH(double, average);
    QVERIFY(Settings::PlatnaSpotreba.write(validOnly));
    Fixture::UseDisplayUnits(unit);
    // Restores units and the setting when the function returns, also after a failed compare
    // returns early.
    const auto restore = qScopeGuard([] {
        Fixture::UseDisplayUnits(0);
        QVERIFY(Settings::PlatnaSpotreba.write(true));
    });
    const int car = Fixture::AddVehicle(QStringLiteral("Average"), 50, 6);
    // One refuelling every 10 days and 500 km from 1 Jan 2023 at 1000 km. Refuellings whose
    // 1-based place appears in partial are marked "n".
    for (int i = 0; i < litres.size(); ++i)
        Fixture::AddRefuelling(car, {QDate(2023, 1, 1).addDays(10 * i), 1000 + 500 * i, litres[i], 30,
                                     partial.contains(QString::number(i + 1)) ? "n" : "p"});

    // Formatted with the same function both sides use, so the statistics row and the report
    // variable are compared as text, with the unit conversion included.
    const QString expected = FormatConsumption(average);
    QCOMPARE(ValueOf(BuildYear(car).rows, Dlg("dlgStatAverageFromAverConsumption")), expected);

    Refuelling::MainListRequest list;
    list.vehicleId = car;
    // The 2023 main list under the normal row rules: the rows the print is made from.
    list.period = {2023, 0};
    list.rules = Refuelling::ReadRowRules(MainListMode::Normal);
    const std::vector<Refuelling::TTankovani> rows = Refuelling::LoadMainList(Database::main(), list).rows;
    // The print's average variable must read exactly as the statistics row.
    QCOMPARE(Refuelling::RefuellingReportVariables({}, rows, 0)(QStringLiteral("prumerSpotreb")).toString(),
             expected);
}

void TestVehicleStats::oneRefuellingDropsTheAverages()
{
    // A single refuelling has no distance before it. So every average, interval, tank range and
    // price per km row is absent, and so is the town/highway split.
    const int car = Fixture::AddVehicle(QStringLiteral("Single"), 50, 6);
    Fixture::AddRefuelling(car, {QDate(2023, 5, 1), 1000, 40});
    const VehicleStats stats = BuildYear(car);
    QCOMPARE(stats.outcome, VehicleStats::Outcome::Done);
    const QStringList labels = Labels(stats);
    for (const char* key : {"dlgStatAverConsumption", "dlgStatVehicleManufacturerConsumption",
                            "dlgStatAverageFromAverConsumption", "dlgStatAverDistancePerDay",
                            "dlgStatAverRefInterval", "dlgStatDistanceFullTank", "dlgStatDistanceReserve",
                            "dlgStatDistanceLastRefueled", "dlgStatNextRefueling"})
        QVERIFY2(!Find(stats.rows, Dlg(key)), key);
    QVERIFY(!labels.contains(QStringLiteral("Km/l")));
    QVERIFY(!Find(stats.rows, QStringLiteral("Average price per km")));
    QVERIFY(!Find(stats.rows, OtherText("CTTown")));
    // " - " stands for the consumed litres, which need a previous refuelling; 40.00 l were bought.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatTotalFuel")), QStringLiteral(" - /40.00"));
}

void TestVehicleStats::tankFromTheLargestRefuelling()
{
    // A tank and reserve of zero make the builder take the tank from the largest refuelling and
    // say so once.
    const int car = Fixture::AddVehicle(QStringLiteral("No tank"), 0, 0);
    Fixture::AddRefuelling(car, {QDate(2023, 1, 1), 1000, 30});
    Fixture::AddRefuelling(car, {QDate(2023, 2, 1), 1600, 47.6});
    Fixture::AddRefuelling(car, {QDate(2023, 3, 1), 2200, 40});
    bool shown = false;
    const VehicleStats first = Build(car, QDate(2023, 1, 1), QDate(2023, 12, 31), {}, &shown);
    QVERIFY(shown);
    QCOMPARE(first.notices.size(), size_t(1));
    QCOMPARE(first.notices.front().kind, Notice::Info);
    QCOMPARE(first.notices.front().text, Dlg("NoVehicleTank"));
    // 47.6 l becomes a whole 47 l, cut rather than rounded. The reserve is then 12 % of it: 47 ×
    // 0.12 = 5.64 l.
    QVERIFY(Find(first.rows, Dlg("dlgStatDistanceFullTank"))->label.endsWith(QStringLiteral("(47 l)")));
    QVERIFY(Find(first.rows, Dlg("dlgStatDistanceReserve"))->label.endsWith(QStringLiteral("(5.64 l)")));
    // Once per opening: a second build of the same opening says nothing.
    QVERIFY(Build(car, QDate(2023, 1, 1), QDate(2023, 12, 31), {}, &shown).notices.empty());
}

void TestVehicleStats::tankAgreesWithTheMainList()
{
    // 1048575.99 l held in single precision is 1048576: the tank must be 1048575 l in the main
    // list and in the statistics alike, and so must the reserve derived from it.
    const int car = Fixture::AddVehicle(QStringLiteral("No tank"), 0, 0);
    // Litres just below a power of two, where single precision rounds up to 1048576. A total of
    // 100 is set so the row has a price.
    Fixture::Refuel largest{QDate(2023, 2, 1), 1600, 1048575.99};
    largest.total = 100;
    Fixture::AddRefuelling(car, largest);
    Fixture::AddRefuelling(car, {QDate(2023, 3, 1), 2200, 40});

    Refuelling::MainListRequest request;
    request.vehicleId = car;
    const Refuelling::MainListData list = Refuelling::LoadMainList(Database::main(), request);
    // The main list cuts to 1048575 whole litres, and its reserve is 12 % of that.
    QCOMPARE(list.tankVolume, 1048575);
    QCOMPARE(list.reserveVolume, 1048575 * 0.12);

    const VehicleStats stats = BuildYear(car);
    const StatRow* full = Find(stats.rows, Dlg("dlgStatDistanceFullTank"));
    QVERIFY(full);
    QVERIFY2(full->label.endsWith(QStringLiteral("(1048575 l)")), qPrintable(full->label));
    const StatRow* reserve = Find(stats.rows, Dlg("dlgStatDistanceReserve"));
    QVERIFY(reserve);
    // 1048575 × 0.12 = 125829 l, the same number as in the main list.
    QVERIFY2(reserve->label.endsWith(QStringLiteral("(125829 l)")), qPrintable(reserve->label));
}

void TestVehicleStats::inspections()
{
    const int car = ThreeRefuellings();
    StatsFixture::AddInspection(car, QStringLiteral("Due today"), kToday);
    StatsFixture::AddInspection(car, QStringLiteral("In a month"), kToday.addDays(30));
    StatsFixture::AddInspection(car, QStringLiteral("Later"), kToday.addDays(31));
    // The trailing 0 keeps this inspection off the statistics, although it is due today.
    StatsFixture::AddInspection(car, QStringLiteral("Not shown"), kToday, 0);
    const VehicleStats stats = BuildYear(car);
    QStringList seen;
    for (const StatRow& row : stats.rows)
        if (row.kind == RowKind::Inspection)
            seen << row.label + QLatin1Char('|') + row.value + QLatin1Char('|') + row.unit +
                        QLatin1Char('|') + QString::number(int(HighlightOf(row)));
    // Each entry is label|value|unit|highlight. Due today: "! ! !" at highlight 2. Thirty days
    // ahead still warns ("30 days !", highlight 1). Thirty-one days is "OK" at highlight 0.
    QCOMPARE(seen, (QStringList{QStringLiteral("Due today|3/15/2024|! ! !|2"),
                                QStringLiteral("In a month|4/14/2024|30 days !|1"),
                                QStringLiteral("Later|4/15/2024|OK (31 days)|0")}));
    // A due inspection also goes into the brief report as label, date and mark.
    QVERIFY(stats.brief.contains(QStringLiteral("Due today 3/15/2024 ! ! !")));
}

void TestVehicleStats::manufacturerConsumption_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Each part between slashes is shown with two decimals, and empty or zero parts are left out.
    // A zero first part still leaves the leading slash, as in "/7.00", while a zero middle part
    // leaves no gap.
    QTest::newRow("two and an empty third") << "5.5/7.2/"
                                            << "5.50/7.20";
    QTest::newRow("three") << "5/6/7"
                           << "5.00/6.00/7.00";
    QTest::newRow("zero first") << "0/7"
                                << "/7.00";
    QTest::newRow("zero middle") << "5/0/7"
                                 << "5.00/7.00";
    QTest::newRow("one") << "6.1"
                         << "6.10";
}

void TestVehicleStats::manufacturerConsumption()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QString result;
    // Each of these texts is accepted; the result is written into result.
    QVERIFY(ManufacturerConsumption(text, result));
    QCOMPARE(result, shown);
}

void TestVehicleStats::wrongManufacturerConsumptionIsReported()
{
    const int car = ThreeRefuellings();
    // spotreba holds the manufacturer's consumption text; "x/7" is not a number list.
    Exec(Database::main(), QStringLiteral("UPDATE auta SET spotreba=? WHERE id=?"),
         {QStringLiteral("x/7"), car});
    const VehicleStats stats = BuildYear(car);
    QCOMPARE(stats.outcome, VehicleStats::Outcome::Done);
    // Exactly one notice, an error, and the build still ends as Done.
    QCOMPARE(stats.notices, (std::vector<Notice>{{Notice::Error, Dlg("WrongManufacturerConsumption")}}));
    QVERIFY(!Find(stats.rows, Dlg("dlgStatVehicleManufacturerConsumption")));
    QVERIFY(Find(stats.rows, Dlg("dlgStatFidelityPts"))); // the build went on

    // A valid text in the next build brings the row back: the error does not stick to the vehicle.
    Exec(Database::main(), QStringLiteral("UPDATE auta SET spotreba=? WHERE id=?"),
         {QStringLiteral("5.5/7.2/"), car});
    QCOMPARE(ValueOf(BuildYear(car).rows, Dlg("dlgStatVehicleManufacturerConsumption")),
             QStringLiteral("5.50/7.20"));
}

void TestVehicleStats::manufacturerConsumptionReadUnderAnotherLocale_data()
{
    // The text as the vehicle window stored it, typed under one locale; the locale the statistics
    // run under; what they show (empty: the error).
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("shown");
    // Either decimal separator is accepted whatever the locale, and the output uses the reading
    // locale's separator.
    QTest::newRow("typed in English, read in Czech") << "6.5/5.0/5.6"
                                                     << "cs_CZ"
                                                     << "6,50/5,00/5,60";
    QTest::newRow("typed in Czech, read in English") << "6,5/5,0/5,6"
                                                     << "en_US"
                                                     << "6.50/5.00/5.60";
    QTest::newRow("typed in Czech, read in Czech") << "6,5/5,0/"
                                                   << "cs_CZ"
                                                   << "6,50/5,00";
    QTest::newRow("one number with a comma, read in English") << "12,25"
                                                              << "en_US"
                                                              << "12.25";
    // Two decimal points in one part make the whole text an error.
    QTest::newRow("two separators are no number") << "6.5.1/5"
                                                  << "cs_CZ"
                                                  << "";
    // A thousands separator is rejected even under the locale that uses it.
    QTest::newRow("a group separator is no number") << "1,006.5"
                                                    << "en_US"
                                                    << "";
}

// Stored text reads the same under every locale: the statistics under the locale of the day.
void TestVehicleStats::manufacturerConsumptionReadUnderAnotherLocale()
{
    QFETCH(QString, stored);
    QFETCH(QString, reading);
    QFETCH(QString, shown);
    const int car = ThreeRefuellings();
    Exec(Database::main(), QStringLiteral("UPDATE auta SET spotreba=? WHERE id=?"), {stored, car});
    // Only the build runs under the reading locale. It is set back to US English before the
    // compares, so a failed compare leaves the later tests in English.
    QLocale::setDefault(QLocale(reading));
    const VehicleStats stats = BuildYear(car);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(stats.outcome, VehicleStats::Outcome::Done);
    if (shown.isEmpty()) {
        QCOMPARE(stats.notices, (std::vector<Notice>{{Notice::Error, Dlg("WrongManufacturerConsumption")}}));
        QVERIFY(!Find(stats.rows, Dlg("dlgStatVehicleManufacturerConsumption")));
    } else {
        QVERIFY(stats.notices.empty());
        QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatVehicleManufacturerConsumption")), shown);
    }
}

void TestVehicleStats::fidelityPoints()
{
    const int car = ThreeRefuellings();
    // With no points the last row is a single placeholder row: "-" with the points unit.
    const StatRow none = BuildYear(car).rows.back();
    QCOMPARE(none.label, Dlg("dlgStatFidelityPts"));
    QCOMPARE(none.value, QStringLiteral("-"));
    QCOMPARE(none.unit, OtherText("Points"));

    // Points go by station name, not vehicle: Shell 10 + 5 = 15, OMV 7.
    Fixture::AddPoints(10, QStringLiteral("Shell"));
    Fixture::AddPoints(5, QStringLiteral("Shell"));
    Fixture::AddPoints(7, QStringLiteral("OMV"));
    const VehicleStats stats = BuildYear(car);
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatFidelityPts") + QStringLiteral(": Shell")),
             QStringLiteral("15"));
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatFidelityPts") + QStringLiteral(": OMV")), QStringLiteral("7"));
    // The placeholder is replaced by per-station rows, the last of which still ends the list.
    QCOMPARE(stats.rows.back().label.left(Dlg("dlgStatFidelityPts").size() + 1),
             Dlg("dlgStatFidelityPts") + ':');
}

void TestVehicleStats::odometerReplacement_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("distance");
    // The odometer went from 160000 to 10000 on 1 June 2022: offset -150000.
    QTest::newRow("wholly before") << 2021 << "2,000";
    // Across the change, 11000 is read as 11000 + 150000 = 161000, and 161000 − 159000 gives
    // 2,000. The years before and after give 158000 − 156000 and 15000 − 13000.
    QTest::newRow("across") << 2022 << "2,000";
    QTest::newRow("wholly after") << 2023 << "2,000";
}

void TestVehicleStats::odometerReplacement()
{
    QFETCH(int, year);
    QFETCH(QString, distance);
    const int car = Fixture::AddVehicle(QStringLiteral("Replaced"), 50, 6);
    const int readings[] = {156000, 158000, 159000, 11000, 13000, 15000};
    const QDate dates[] = {QDate(2021, 3, 1), QDate(2021, 9, 1), QDate(2022, 3, 1),
                           QDate(2022, 9, 1), QDate(2023, 3, 1), QDate(2023, 9, 1)};
    for (int i = 0; i < 6; ++i)
        Fixture::AddRefuelling(car, {dates[i], readings[i], 40});
    // The change sits between the third and fourth refuellings, so only 2022 spans it.
    Fixture::AddOdometerChange(car, QDate(2022, 6, 1), 160000, 10000);
    const VehicleStats stats = BuildYear(car, year);
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatTotalDistance")), distance);
}

void TestVehicleStats::fuelFilter()
{
    // The apostrophe in the name checks that the filter passes a quote through to the query
    // intact.
    const int fuel = Fixture::AddName(QStringLiteral("nazvy_paliv"), QStringLiteral("it's"));
    const int car = ThreeRefuellings(fuel);
    // A non-fuel expenditure in the range, which the fuel filter must not touch.
    StatsFixture::AddExpenditure(car, 1234567.89, QDate(2023, 2, 1));
    const VehicleStats all = BuildYear(car);
    const VehicleStats filtered = Build(car, QDate(2023, 1, 1), QDate(2023, 12, 31), QStringLiteral("it's"));
    QCOMPARE(filtered.outcome, VehicleStats::Outcome::Done);
    // Filtered by fuel, the rows for the distance since the last refuelling and the next
    // refuelling go away, but the reserve row stays.
    QVERIFY(Find(all.rows, Dlg("dlgStatDistanceLastRefueled")));
    QVERIFY(!Find(filtered.rows, Dlg("dlgStatDistanceLastRefueled")));
    QVERIFY(!Find(filtered.rows, Dlg("dlgStatNextRefueling")));
    QVERIFY(Find(filtered.rows, Dlg("dlgStatDistanceReserve")));
    for (const char* key : {"dlgStatFuelExpenditures", "dlgStatOtherExpenditures"})
        QCOMPARE(ValueOf(filtered.rows, Dlg(key)), ValueOf(all.rows, Dlg(key)));
    // Money is grouped by thousands, like every amount.
    QCOMPARE(ValueOf(filtered.rows, Dlg("dlgStatOtherExpenditures")), QStringLiteral("1,234,567.89"));

    // Another fuel: no refuelling of it in the range.
    Fixture::AddName(QStringLiteral("nazvy_paliv"), QStringLiteral("Other"));
    // A fuel with no refuelling in the range stops the build with NoRecords.
    QCOMPARE(Build(car, QDate(2023, 1, 1), QDate(2023, 12, 31), QStringLiteral("Other")).outcome,
             VehicleStats::Outcome::NoRecords);
}

void TestVehicleStats::refuellingInterval()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Interval"), 50, 6);
    Fixture::AddRefuelling(car, {QDate(2023, 1, 1), 1000, 40});
    Fixture::AddRefuelling(car, {QDate(2023, 1, 11), 1500, 40});
    Fixture::AddRefuelling(car, {QDate(2023, 1, 31), 2000, 40});
    // Gaps of 10 and 20 days between the three dates give a mean of 15.00.
    QCOMPARE(ValueOf(BuildYear(car).rows, Dlg("dlgStatAverRefInterval")), QStringLiteral("15.00"));
}

void TestVehicleStats::latestRefuellingFillsTheTank()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Latest"), 50, 5);
    Fixture::AddRefuelling(car, {QDate(2023, 1, 1), 1000, 20, 30, QStringLiteral("n")});
    Fixture::AddRefuelling(car, {QDate(2023, 1, 11), 1500, 40});
    Fixture::AddRefuelling(car, {QDate(2023, 1, 21), 2000, 40});
    // 1000 km on 60 l consumed; the latest refuelling filled the 50-litre tank.
    const VehicleStats stats = BuildYear(car);
    // A full 50 l tank over 1000 km per 60 l: 1000 × 50 / 60 ≈ 833.33 km.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatDistanceLastRefueled")), FormatDistance(1000.0 * 50 / 60));
    // The latest reading plus a full tank's distance, less the 5 l reserve's 83.33 km: 2000 +
    // 833.33 − 83.33 = 2750.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatNextRefueling")),
             FormatDistance(2000 + 1000.0 * 50 / 60 - 1000.0 * 5 / 60));
}

void TestVehicleStats::briefReport()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Brief"), 50, 6);
    // vyrobeno is shown as the model year. cena is the vehicle price, which the brief leaves out
    // of the expenditures.
    Exec(Database::main(), QStringLiteral("UPDATE auta SET vyrobeno=?, cena=? WHERE id=?"),
         {2015, 250000, car});
    const int driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
    Fixture::Refuel refuel{QDate(2023, 5, 1), 1000, 40};
    refuel.driver = driver;
    Fixture::AddRefuelling(car, refuel);
    StatsFixture::AddIncome(car, 500, QDate(2023, 6, 1));
    const VehicleStats stats = BuildYear(car);
    // "\\n" lines are literal two-character markers, not line breaks. The one refuelling's
    // 1,200.00 is all the expenditure, so 500 − 1,200 = −700.00 both for fuel only and including
    // fuel.
    const QStringList expected{
        QStringLiteral("Model year: 2015"),
        QStringLiteral("\\n"),
        QStringLiteral("\\n"),
        QStringLiteral("Driver of the last refuelling: Jan Novak"),
        QStringLiteral("Driver of the last trip:  "),
        QStringLiteral("\\n"),
        QStringLiteral("\\n"),
        QStringLiteral("All expenditures: 1,200.00 CZK"),
        QStringLiteral("\\n"),
        QStringLiteral("Incomes: 500.00 CZK"),
        QStringLiteral("Balance without fuel: 500.00 CZK"),
        QStringLiteral("Balance of fuel only: -700.00 CZK"),
        QStringLiteral("Balance including fuel: -700.00 CZK"),
    };
    QCOMPARE(stats.brief.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
    // The brief carries no caption or vehicle name.
    for (const QString& line : stats.brief)
        QVERIFY(!line.contains(QStringLiteral("Brief")));
}

void TestVehicleStats::noRefuellings()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Empty"), 50, 6);
    // With no refuelling the outcome is NoRecords, yet rowsBuilt is true and the rows are emptied
    // rather than left as they were.
    const VehicleStats stopped = BuildYear(car);
    QCOMPARE(stopped.outcome, VehicleStats::Outcome::NoRecords);
    QVERIFY(stopped.rowsBuilt);
    QVERIFY(stopped.rows.empty());
    QVERIFY(stopped.brief.isEmpty());
    QCOMPARE(stopped.notices, (std::vector<Notice>{{Notice::Warning, Dlg("dlgStatNoRecordsFound")}}));

    // While the window is prepared: no warning, the rows of the empty range.
    bool shown = false;
    // The three flags after today are all false here. With them the empty range gives Done, no
    // notice, and rows showing a distance of 0.
    VehicleStatsRequest request{
        car, QStringLiteral("Empty"), QDate(1899, 12, 30), kToday, {}, kToday, false, false, false};
    const VehicleStats prepared = VehicleStatsBuilder(Database::main()).build(request, shown);
    QCOMPARE(prepared.outcome, VehicleStats::Outcome::Done);
    QVERIFY(prepared.notices.empty());
    QCOMPARE(ValueOf(prepared.rows, Dlg("dlgStatTotalDistance")), QStringLiteral("0"));
}

void TestVehicleStats::vehicleWithoutTypeOwnerOrFuel()
{
    const int car = ThreeRefuellings();
    // A price and a VIN are set, but no type, owner or fuel.
    Exec(Database::main(), QStringLiteral("UPDATE auta SET cena=?, vin=? WHERE id=?"),
         {2000000, QStringLiteral("VIN1"), car});
    const VehicleStats stats = BuildYear(car);
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatVehiclePrice")), QStringLiteral("2,000,000.00"));
    // A price per km is money, grouped as all money is.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatAverPricePerKm") + " km (" +
                                     Dlg("dlgStatFuelAndExpendituresAndVehiclePrice") + ")"),
             QStringLiteral("2,003.15"));
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatVIN")), QStringLiteral("VIN1"));
    // An unset field leaves no row at all, not even an empty one.
    for (const char* key : {"dlgStatVehicleType", "dlgStatOwner", "dlgStatFuel"})
        QVERIFY2(!StatsFixture::HasLabel(stats.rows, Dlg(key)), key);
}

void TestVehicleStats::equalReadings()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Equal"), 50, 6);
    Fixture::AddRefuelling(car, {QDate(2023, 1, 1), 1000, 40});
    // A second refuelling at the same reading adds no distance and no consumption of its own.
    Fixture::AddRefuelling(car, {QDate(2023, 1, 2), 1000, 10});
    Fixture::AddRefuelling(car, {QDate(2023, 1, 3), 1500, 35});
    const VehicleStats stats = BuildYear(car);
    QCOMPARE(stats.outcome, VehicleStats::Outcome::Done);
    // 35 l over the 500 km from 1000 to 1500 gives 7.00.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatAverageFromAverConsumption")), QStringLiteral("7.00"));
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatTotalDistance")), QStringLiteral("500"));
}

void TestVehicleStats::tyres()
{
    const int car = ThreeRefuellings();
    // Changes before the range still set which tyres each part of the range's distance was driven
    // on.
    StatsFixture::AddTyreChange(car, QDate(2022, 4, 1), 500, 1);   // summer until the winter change
    StatsFixture::AddTyreChange(car, QDate(2022, 11, 1), 1200, 2); // winter until the next summer
    StatsFixture::AddTyreChange(car, QDate(2023, 4, 1), 1900, 1);  // summer until the latest refuelling
    const VehicleStats stats = BuildYear(car);
    const QString changes = QStringLiteral(" (") + Dlg("dlgStatTyreChangeNo") + QStringLiteral(": %1)");
    // Summer from 500 to 1200 is 700 km, plus 1900 to the latest reading 2000 is 100 km: 800 km
    // over two changes.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatDistanceOnSummerTyres") + changes.arg(2)),
             QStringLiteral("800"));
    // Winter from 1200 to 1900 is 700 km over one change.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatDistanceOnWinterTyres") + changes.arg(1)),
             QStringLiteral("700"));
    QVERIFY(!Find(stats.rows, Dlg("dlgStatDistanceOnUniversalTyres")));
}

void TestVehicleStats::lastTripDriver_data()
{
    // Trips of the vehicle as "departure;arrival;driver" in 2023, the range.
    QTest::addColumn<QStringList>("trips");
    QTest::addColumn<QString>("driver");
    // The trip that arrived last departed before another one.
    QTest::newRow("the latest arrival, not the latest departure")
        << QStringList{"2023-05-01 08:00;2023-05-05 10:00;Eva", "2023-05-02 08:00;2023-05-02 18:00;Jan"}
        << "Eva Mala";
    QTest::newRow("a trip arriving after the range is left out")
        << QStringList{"2023-12-01 08:00;2023-12-01 18:00;Jan", "2023-12-30 08:00;2024-01-02 10:00;Eva"}
        << "Jan Novak";
    QTest::newRow("a trip departing before the range is left out")
        << QStringList{"2022-12-31 20:00;2023-01-01 10:00;Eva"} << " ";
    QTest::newRow("the last trip without a driver")
        << QStringList{"2023-03-01 08:00;2023-03-01 09:00;Eva", "2023-03-02 08:00;2023-03-02 09:00;"} << " ";
}

void TestVehicleStats::lastTripDriver()
{
    QFETCH(QStringList, trips);
    QFETCH(QString, driver);
    const int car = ThreeRefuellings();
    const QVariantMap drivers{
        {QStringLiteral("Eva"), Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Mala"))},
        {QStringLiteral("Jan"), Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"))}};
    // Each trip gets the next 100 km, so readings rise in the order the trips are added.
    int odometer = 1000;
    for (const QString& trip : trips) {
        const QStringList parts = trip.split(QLatin1Char(';'));
        const auto at = [](const QString& text) {
            return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm"));
        };
        Fixture::Trip added{at(parts[0]), odometer, odometer + 100, at(parts[1])};
        // An empty name finds no entry, and the invalid QVariant adds the trip without a driver.
        added.driver = drivers.value(parts[2]);
        Fixture::AddTrip(car, added);
        odometer += 100;
    }
    QCOMPARE(ValueOf(BuildYear(car).rows, Dlg("dlgStatLastDriverOnTrip")), driver);
}

void TestVehicleStats::lastRefuellingDriver_data()
{
    // Refuellings of the vehicle as "date;reading;driver"; the range is 2023.
    QTest::addColumn<QStringList>("refuellings");
    QTest::addColumn<QString>("driver");
    QTest::newRow("the range's last, not a later one")
        << QStringList{"2023-02-01;1000;Jan", "2023-06-01;1500;Eva", "2024-01-05;2000;Jan"} << "Eva Mala";
    QTest::newRow("of two on a day the higher reading")
        << QStringList{"2023-06-01;1500;Jan", "2023-06-01;1000;Eva"} << "Jan Novak";
    QTest::newRow("the last without a driver")
        << QStringList{"2023-03-01;1000;Eva", "2023-06-01;1500;"} << " ";
}

void TestVehicleStats::lastRefuellingDriver()
{
    QFETCH(QStringList, refuellings);
    QFETCH(QString, driver);
    const int car = Fixture::AddVehicle(QStringLiteral("Octavia"), 50, 6);
    const QVariantMap drivers{
        {QStringLiteral("Eva"), Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Mala"))},
        {QStringLiteral("Jan"), Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"))}};
    for (const QString& refuelling : refuellings) {
        const QStringList parts = refuelling.split(QLatin1Char(';'));
        // Each refuelling is 30 l on the given date and reading.
        Fixture::Refuel added{QDate::fromString(parts[0], Qt::ISODate), parts[1].toInt(), 30};
        added.driver = drivers.value(parts[2]);
        Fixture::AddRefuelling(car, added);
    }
    QCOMPARE(ValueOf(BuildYear(car).rows, Dlg("dlgStatLastDriverRefueled")), driver);
}

void TestVehicleStats::failedSteps_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("goesOn");
    // Each case breaks a table for the rest of this test program: keep these last.
    QTest::newRow("inspections") << "prohlidky"
                                 << "CantObtainData" << true;
    QTest::newRow("tyres") << "pneu"
                           << "CantObtainData" << true;
    QTest::newRow("incomes") << "prijmy"
                             << "dlgStatCantObtainDataExpInc" << false;
    // The one read of the refuellings carries the range's figures: reported as the range's step.
    QTest::newRow("refuellings") << "tankovani"
                                 << "CantObtainData" << false;
}

void TestVehicleStats::failedSteps()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(bool, goesOn);
    const int car = ThreeRefuellings();
    // The table stays dropped for every later row, since init only empties tables.
    Exec(Database::main(), QStringLiteral("DROP TABLE %1").arg(table));
    const VehicleStats stats = BuildYear(car);
    // The earlier cases' tables stay broken: this case's notice is the one naming its table.
    const auto named = std::find_if(stats.notices.begin(), stats.notices.end(), [&](const Notice& notice) {
        // A notice names the failed table in upper case, which picks this row's notice among those
        // of earlier tables.
        return notice.text.contains(table.toUpper());
    });
    QVERIFY(named != stats.notices.end());
    QCOMPARE(named->kind, Notice::Error);
    QVERIFY2(named->text.startsWith(Dlg(key.toLatin1().constData())), qPrintable(named->text));
    // Incomes and refuellings stop the build, while inspections and tyres only report and go on.
    QCOMPARE(stats.outcome == VehicleStats::Outcome::Done, goesOn);
    // rowsBuilt follows the outcome here: a stopped build leaves the previous rows in place.
    QCOMPARE(stats.rowsBuilt, goesOn); // a failed step leaves the list's previous rows
    if (goesOn)
        QVERIFY(Find(stats.rows, Dlg("dlgStatFidelityPts")));
}

QTEST_GUILESS_MAIN(TestVehicleStats)
#include "test_vehicle_stats.moc"
