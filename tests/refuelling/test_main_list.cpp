// The main list's load, rows, marks and status texts on a real embedded database.
#include <memory>

#include <QLocale>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "refuelling/MainList.h"
#include "store/Connection.h"

using namespace Refuelling;
using Fixture::Refuel;

namespace
{

// Four refuellings of March 2021: full, full, partial, full; 600 km apart.
int addMarchVehicle(double secondLitres = 42)
{
    // Dates, readings and litres are given, and the price per litre defaults to 30, as the totals
    // 148 l → 4,440.00 CZK show. The "n" row is the partial one.
    const int car = Fixture::AddVehicle(QStringLiteral("March"));
    Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 10000, 40});
    // The default 42 l over 600 km gives 7.00 l/100 km. A caller passing 40 gets 6.66 instead.
    Fixture::AddRefuelling(car, {QDate(2021, 3, 10), 10600, secondLitres});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 20), 11200, 30, 30, QStringLiteral("n")});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 30), 11800, 36});
    return car;
}

// The load as the main list asks for it.
MainListData load(int vehicle, ListPeriod period = {}, MainListMode check = MainListMode::Normal,
                  int deviation = 30)
{
    Database& db = Database::main();
    MainListRequest request;
    request.vehicleId = vehicle;
    request.period = period;
    request.check = check;
    // The row rules for the mode are read first, then their suspicious deviation (percent) is
    // overridden by the caller's value.
    request.rules = ReadRowRules(check);
    request.rules.suspiciousDeviation = deviation;
    return LoadMainList(db, request);
}

QStringList consumptions(const MainListData& data)
{
    // Fixture::Field takes one member from every row, in row order.
    return Fixture::Field(data.rows, &TTankovani::PrumernaSpotreba);
}

QStringList distances(const MainListData& data)
{
    return Fixture::Field(data.rows, &TTankovani::Vzdalenost);
}

QList<int> marks(const MainListData& data)
{
    // The marks are widened from quint8 to int so the lists compare against the mark constants.
    QList<int> out;
    for (quint8 mark : Fixture::Field(data.rows, &TTankovani::Ikona))
        out << mark;
    return out;
}

} // namespace

class TestMainList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void consumptionAndDistance_data();
    void consumptionAndDistance();
    void consumptionIsTruncatedByTheEngine();
    void normalSummary();
    void emptyVehicle();
    void countTexts_data();
    void countTexts();
    void limitMarks();
    void equalReadingsStillLoad();
    void driverAndNotes();
    void periods_data();
    void periods();
    void periodHasItsOwnFirstRowAndTotals();
    void odometerReplacement_data();
    void odometerReplacement();
    void replacementOutsideTheLog_data();
    void replacementOutsideTheLog();
    void tankVolume_data();
    void tankVolume();
    void tankCheck();
    void suspiciousMarks_data();
    void suspiciousMarks();
    void suspiciousLoad();
    void odometerStatus_data();
    void odometerStatus();
    void spansOdometerChange_data();
    void spansOdometerChange();
    void refuellingYears();

private:
    // Each test installs a fresh database file in its own data folder.
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }
    std::unique_ptr<TestEnvironment> m_env;
};

void TestMainList::initTestCase()
{
    // English (US) formatting gives the "1,800" and "4,440.00" the summaries expect.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestMainList::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // Display units 0 and currency CZK fix the units and the "CZK" suffix in the summary texts.
    SetDisplayUnits(0);
    QVERIFY(Settings::Mena.write(QStringLiteral("CZK")));
    InstallNewDatabase(dbPath());
    QVERIFY(PripojDBExecute());
}

void TestMainList::cleanup()
{
    // The connection is closed before the environment and its data folder go away.
    OdpojDBExecute();
    m_env.reset();
}

void TestMainList::consumptionAndDistance_data()
{
    QTest::addColumn<QString>("validOnly"); // [obecne] PlatnaSpotreba; empty: not in the file
    QTest::addColumn<QStringList>("shown");
    // The first row has no previous reading, so it always shows "---". The row after the partial
    // one shows "---" too unless every value is asked for.
    QTest::newRow("measured only by default") << QString() << QStringList{"---", "7.00", "---", "---"};
    QTest::newRow("measured only") << "1" << QStringList{"---", "7.00", "---", "---"};
    // The partial row is computed from the previous row's litres.
    QTest::newRow("every value") << "0" << QStringList{"---", "7.00", "7.00", "6.00"};
}

void TestMainList::consumptionAndDistance()
{
    QFETCH(QString, validOnly);
    QFETCH(QStringList, shown);
    // An empty value leaves the key out of the settings file, so the default applies.
    if (!validOnly.isEmpty())
        m_env->settings().WriteString(QStringLiteral("obecne"), QStringLiteral("PlatnaSpotreba"), validOnly);
    const MainListData data = load(addMarchVehicle());
    QCOMPARE(consumptions(data), shown);
    // The distances are 10,600 − 10,000 and so on, 600 each. The first row has none.
    QCOMPARE(distances(data), (QStringList{"---", "600", "600", "600"}));
    // The numeric fields are what the shown strings stand for.
    QCOMPARE(data.rows.at(1).VzdalenostNo, 600);
    QCOMPARE(data.rows.at(1).PrumernaSpotrebaNo, std::optional<double>(7.0));
    // A consumption shown as "---" has no number at all, so no export writes one.
    QCOMPARE(data.rows.at(0).PrumernaSpotrebaNo, std::nullopt);
    // The partial row's number exists only when every value is shown.
    QCOMPARE(data.rows.at(2).PrumernaSpotrebaNo,
             validOnly == QLatin1String("0") ? std::optional<double>(7.0) : std::nullopt);
}

void TestMainList::consumptionIsTruncatedByTheEngine()
{
    // 40 l over 600 km is 6.666…: the engine's exact division keeps 6.66.
    const MainListData data = load(addMarchVehicle(40));
    // 40 × 100 / 600 = 6.666…, which is cut to 6.66, not rounded to 6.67.
    QCOMPARE(data.rows.at(1).PrumernaSpotreba, QStringLiteral("6.66"));
    QCOMPARE(data.rows.at(1).PrumernaSpotrebaNo, std::optional<double>(6.66));
}

void TestMainList::normalSummary()
{
    const int car = addMarchVehicle();
    // 70 + 50 points give the "Fidelity points: 120" text.
    Fixture::AddPoints(70);
    Fixture::AddPoints(50);
    const MainListData data = load(car);
    // The quick consumption takes the litres of every refuelling except the last over the
    // first-to-last distance: 40 + 42 + 30 = 112 l over 11,800 − 10,000 km.
    const OdometerStatus status = ReadOdometerStatus(Database::main(), car, {});
    QCOMPARE(FormatConsumption(status.quickConsumption), QStringLiteral("6.22")); // 112 l over 1,800 km
    const StatusTexts texts = MainListStatus(data, MainListMode::Normal, status.quickConsumption, 30);
    // Refuelled 40 + 42 + 30 + 36 = 148 l; at 30 CZK per litre that totals 4,440.00. The distance
    // is the three 600 km steps.
    QCOMPARE(texts.summary,
             QStringLiteral("Average consumption: 6.22 | Refuelled: 148.00 l | Average price/l: "
                            "30.00 CZK | Distance: 1,800 km | Total: 4,440.00 CZK"));
    QCOMPARE(texts.points, std::optional<QString>(QStringLiteral("Fidelity points: 120")));
    QCOMPARE(texts.count, QStringLiteral("4 records"));
}

void TestMainList::emptyVehicle()
{
    // The points exist before the vehicle does, and they still show with an empty list.
    Fixture::AddPoints(120);
    const int car = Fixture::AddVehicle(QStringLiteral("Empty"));
    const MainListData data = load(car);
    QVERIFY(data.rows.empty());
    // The empty-list summary is the same in every mode, and each mode keeps the points text.
    for (MainListMode check :
         {MainListMode::Normal, MainListMode::TankVolumeCheck, MainListMode::SuspiciousCheck}) {
        const StatusTexts texts = MainListStatus(data, check, 0, 30);
        QCOMPARE(texts.summary, QStringLiteral("No records found"));
        QCOMPARE(texts.points, std::optional<QString>(QStringLiteral("Fidelity points: 120")));
        QCOMPARE(texts.count, QStringLiteral("0 records"));
    }
    // With no refuellings the quick consumption is 0.
    QCOMPARE(ReadOdometerStatus(Database::main(), car, {}).quickConsumption, 0.0);
}

void TestMainList::countTexts_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("czech");
    // Czech uses one form for 1, another for 2 to 4, and a third for 0 and for 5 upward.
    QTest::newRow("one") << 1 << "1 záznam";
    QTest::newRow("two") << 2 << "2 záznamy";
    QTest::newRow("four") << 4 << "4 záznamy";
    QTest::newRow("five") << 5 << "5 záznamů";
    QTest::newRow("twelve") << 12 << "12 záznamů";
    QTest::newRow("none") << 0 << "0 záznamů";
}

void TestMainList::countTexts()
{
    QFETCH(int, n);
    QFETCH(QString, czech);
    m_env->setLanguage(QStringLiteral("czech"));
    QCOMPARE(CountText(n, QStringLiteral("1_item")), czech);
}

void TestMainList::limitMarks()
{
    // The limit marks are switched on and set to 6.5 l/100 km.
    m_env->settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("PrumSpotreba"), true);
    QVERIFY(Settings::PrumSpotrebaHodnota.write(m_env->settings(), 6.5));
    const int car = addMarchVehicle();
    // A row that shows "---" is still compared by its computed consumption (7.00 for row 3).
    QCOMPARE(marks(load(car)), (QList<int>{MarkReference, MarkOverLimit, MarkOverLimit, MarkWithinLimit}));
    // A row without a distance has nothing to compare and keeps its own mark.
    Fixture::AddRefuelling(car, {QDate(2021, 4, 5), 11800, 20});
    // The added refuelling is at the same reading, 11,800, so its distance is 0.
    QCOMPARE(marks(load(car)).constLast(), int(MarkNoDistance));
}

void TestMainList::equalReadingsStillLoad()
{
    const int car = addMarchVehicle();
    // A refuelling at the last reading, followed by one 600 km later.
    Fixture::AddRefuelling(car, {QDate(2021, 4, 2), 11800, 20});
    Fixture::AddRefuelling(car, {QDate(2021, 4, 9), 12400, 42});
    const MainListData data = load(car);
    QCOMPARE(data.rows.size(), size_t(6));
    // The equal reading gives no distance or consumption strings, a zero distance and the
    // no-distance mark.
    const TTankovani& same = data.rows.at(4);
    QCOMPARE(same.Ikona, quint8(MarkNoDistance));
    QVERIFY(same.PrumernaSpotreba.isEmpty());
    QVERIFY(same.Vzdalenost.isEmpty());
    QCOMPARE(same.VzdalenostNo, 0);
    // The next row measures from the equal reading.
    QCOMPARE(data.rows.at(5).PrumernaSpotreba, QStringLiteral("7.00"));
    // The total is 600 × 3 + 0 + 600 = 2,400.
    QCOMPARE(data.distanceTotal, 2400);
}

void TestMainList::driverAndNotes()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Notes"));
    const int driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    Fixture::AddRefuelling(car,
                           {QDate(2021, 1, 1), 1000, 40, 30, QStringLiteral("p"), "first\r\nline", driver});
    Fixture::AddRefuelling(car, {QDate(2021, 1, 9), 1600, 40, 30, QStringLiteral("p"), "second\r\nline"});
    const MainListData data = load(car);
    // The driver's first and last names are joined. A row without a driver shows a single space.
    QCOMPARE(data.rows.at(0).Ridic, QStringLiteral("Jan Novák"));
    QCOMPARE(data.rows.at(1).Ridic, QStringLiteral(" "));
    // The tests expect the first row's CRLF turned into a space and the second row's note kept as
    // stored.
    QCOMPARE(data.rows.at(0).Poznamka, QStringLiteral("first line"));
    QCOMPARE(data.rows.at(1).Poznamka, QStringLiteral("second\r\nline"));
}

void TestMainList::periods_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // Month 0 stands for the whole year.
    QTest::newRow("whole year") << 2021 << 0 << QDate(2021, 1, 1) << QDate(2021, 12, 31);
    QTest::newRow("January") << 2021 << 1 << QDate(2021, 1, 1) << QDate(2021, 1, 31);
    QTest::newRow("April") << 2021 << 4 << QDate(2021, 4, 1) << QDate(2021, 4, 30);
    // Leap years follow the Gregorian rule: 2024 and 2000 are leap, 1900 and 2023 are not.
    QTest::newRow("leap February") << 2024 << 2 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("common February") << 2023 << 2 << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    QTest::newRow("February 1900") << 1900 << 2 << QDate(1900, 2, 1) << QDate(1900, 2, 28);
    QTest::newRow("February 2000") << 2000 << 2 << QDate(2000, 2, 1) << QDate(2000, 2, 29);
    QTest::newRow("December") << 2021 << 12 << QDate(2021, 12, 1) << QDate(2021, 12, 31);
}

void TestMainList::periods()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const ListPeriod period{year, month};
    QCOMPARE(period.firstDay(), first);
    QCOMPARE(period.lastDay(), last);
}

void TestMainList::periodHasItsOwnFirstRowAndTotals()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Years"));
    // This refuelling lies before 2021, so a 2021 list does not measure from it.
    Fixture::AddRefuelling(car, {QDate(2020, 12, 20), 9400, 50, 20});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 10000, 40});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 10), 10600, 42});
    Fixture::AddRefuelling(car, {QDate(2022, 2, 28), 11000, 20});

    const MainListData year = load(car, {2021, 0});
    // Inside the period the first row shows "---" even though an older refuelling exists.
    QCOMPARE(consumptions(year), (QStringList{"---", "7.00"}));
    // Only the period's rows count: 40 + 42 = 82 l; 82 × 30 = 2,460; and one 600 km step.
    QCOMPARE(year.litresTotal, 82.0);
    QCOMPARE(year.priceTotal, 2460.0);
    QCOMPARE(year.distanceTotal, 600);

    const MainListData february = load(car, {2022, 2});
    QCOMPARE(february.rows.size(), size_t(1));
    QCOMPARE(february.rows.front().Datum, QDate(2022, 2, 28));
    // A month without refuellings gives no rows.
    QVERIFY(load(car, {2021, 2}).rows.empty());
}

void TestMainList::odometerReplacement_data()
{
    QTest::addColumn<ListPeriod>("period");
    QTest::addColumn<qint64>("distance");
    // 99,000 → 100,000 on the old odometer, then 500 → 1,600 on the new one.
    QTest::newRow("every refuelling") << ListPeriod{} << qint64(2100);
    // The year holds all four refuellings, so its total equals the full log's.
    QTest::newRow("the year spans it") << ListPeriod{2021, 0} << qint64(2100);
    // A single row in the period has no distance, so the total is 0.
    QTest::newRow("a month after it") << ListPeriod{2021, 3} << qint64(0);
    QTest::newRow("months before it") << ListPeriod{2021, 1} << qint64(0);
}

void TestMainList::odometerReplacement()
{
    QFETCH(ListPeriod, period);
    QFETCH(qint64, distance);
    const int car = Fixture::AddVehicle(QStringLiteral("Replaced"));
    Fixture::AddRefuelling(car, {QDate(2021, 1, 1), 99000, 40});
    Fixture::AddRefuelling(car, {QDate(2021, 2, 1), 99500, 40});
    // The odometer read 100,000 when replaced, and the new one started at 500.
    Fixture::AddOdometerChange(car, QDate(2021, 2, 15), 100000, 500);
    Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 1000, 35});
    Fixture::AddRefuelling(car, {QDate(2021, 4, 1), 1600, 38});

    const MainListData data = load(car, period);
    // Worked example: the offset is 500 − 100,000 = −99,500, and 1,600 + 99,500 − 99,000 = 2,100
    // for the full log.
    QCOMPARE(data.distanceTotal, distance);
    if (!period.restricted()) {
        // The first reading on the new odometer has no row distance, yet the total still covers
        // the 500 + 500 km around the replacement.
        QCOMPARE(marks(data), (QList<int>{MarkNone, MarkNone, MarkNoDistance, MarkNone}));
        // The rows dated before the replacement are flagged as on the old odometer.
        QCOMPARE(Fixture::Field(data.rows, &TTankovani::PredVymenouTacho),
                 (QList<bool>{true, true, false, false}));
        const OdometerChange change = ReadLastOdometerChange(Database::main(), car);
        QCOMPARE(change.date, QDate(2021, 2, 15));
        QCOMPARE(change.newReading, 500);
        QCOMPARE(change.offset, -99500);
        const OdometerStatus status = ReadOdometerStatus(Database::main(), car, change);
        // The expected value repeats float arithmetic on the litres: 40 + 40 + 35 + 38 − 38 = 115
        // over 2,100 km.
        QCOMPARE(status.quickConsumption, double(float(153) - float(38)) / 2100 * 100);
    }
}

void TestMainList::replacementOutsideTheLog_data()
{
    QTest::addColumn<QDate>("replaced");
    QTest::addColumn<bool>("older");
    // A new odometer fitted before the log began, or one dated ahead of every refuelling (typed
    // in advance), changes no distance of the log.
    QTest::newRow("before the log") << QDate(2020, 6, 1) << false;
    QTest::newRow("dated in the future") << QDate(2030, 6, 1) << true;
}

void TestMainList::replacementOutsideTheLog()
{
    QFETCH(QDate, replaced);
    QFETCH(bool, older);
    const int car = Fixture::AddVehicle(QStringLiteral("Outside"));
    // The old odometer read 150,000 and the new one 0.
    Fixture::AddOdometerChange(car, replaced, 150000, 0);
    Fixture::AddRefuelling(car, {QDate(2021, 1, 1), 1000, 40});
    Fixture::AddRefuelling(car, {QDate(2021, 2, 1), 1600, 42});
    const MainListData data = load(car);
    // Neither case changes the 1,600 − 1,000 km between the two refuellings.
    QCOMPARE(data.distanceTotal, 600);
    // Both rows count as before the change only when the change is dated after them.
    QCOMPARE(Fixture::Field(data.rows, &TTankovani::PredVymenouTacho), (QList<bool>{older, older}));
    const OdometerChange change = ReadLastOdometerChange(Database::main(), car);
    // 40 + 42 − 42 = 40 l over 600 km.
    QCOMPARE(ReadOdometerStatus(Database::main(), car, change).quickConsumption, 40.0 / 600 * 100);
}

void TestMainList::tankVolume_data()
{
    QTest::addColumn<QVariant>("tank");
    QTest::addColumn<QVariant>("reserve");
    QTest::addColumn<int>("tankVolume");
    QTest::addColumn<double>("reserveVolume");
    // Without a reserve, the reserve is 12 % of the tank: 50 × 0.12 = 6.0.
    QTest::newRow("tank and reserve") << QVariant(50) << QVariant(7.5) << 50 << 7.5;
    QTest::newRow("tank without reserve") << QVariant(50) << QVariant() << 50 << 6.0;
    // Without a tank the largest refuelling stands in for it, truncated.
    QTest::newRow("no tank") << QVariant() << QVariant() << 45 << 45 * 0.12;
    QTest::newRow("tank 0") << QVariant(0) << QVariant() << 45 << 45 * 0.12;
}

void TestMainList::tankVolume()
{
    QFETCH(QVariant, tank);
    QFETCH(QVariant, reserve);
    QFETCH(int, tankVolume);
    QFETCH(double, reserveVolume);
    const int car = Fixture::AddVehicle(QStringLiteral("Tank"), tank, reserve);
    Fixture::AddRefuelling(car, {QDate(2021, 1, 1), 1000, 45.99});
    Fixture::AddRefuelling(car, {QDate(2021, 2, 1), 1600, 30});
    const MainListData data = load(car);
    QVERIFY(!data.tankMissing);
    QCOMPARE(data.tankVolume, tankVolume);
    QCOMPARE(data.reserveVolume, reserveVolume);
    // The tank is reported missing only in tank-volume check mode, and only when its volume came
    // from the refuellings.
    QCOMPARE(load(car, {}, MainListMode::TankVolumeCheck).tankMissing, tankVolume == 45);
}

void TestMainList::tankCheck()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Small tank"), 40);
    Fixture::AddRefuelling(car, {QDate(2021, 1, 1), 1000, 45.99});
    Fixture::AddRefuelling(car, {QDate(2021, 2, 1), 1600, 30});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 2200, 40.5});
    const MainListData data = load(car, {}, MainListMode::TankVolumeCheck);
    // 45.99 and 40.5 exceed the 40 l tank and are marked. 30 is not.
    QCOMPARE(marks(data), (QList<int>{MarkChecked, MarkNone, MarkChecked}));
    const StatusTexts texts = MainListStatus(data, MainListMode::TankVolumeCheck, 0, 30);
    QCOMPARE(texts.summary, QStringLiteral("Refuellings over the tank volume are highlighted ( > 40 l )"));
    // With rows present, the tank check gives no points text.
    QVERIFY(!texts.points);
    QCOMPARE(texts.count, QStringLiteral("3 records"));
}

void TestMainList::suspiciousMarks_data()
{
    QTest::addColumn<double>("consumption");
    QTest::addColumn<int>("mark");
    // 8.0 is 33 % above the average of 6.0. 7.5 is 25 % above, under the 30 % deviation.
    QTest::newRow("33 % above") << 8.0 << int(MarkChecked);
    QTest::newRow("25 % above") << 7.5 << int(MarkNone);
    // Below the average, the deviation is measured against the refuelling: 6.0 is 33 % above 4.5
    // and only 20 % above 5.0.
    QTest::newRow("average 33 % above it") << 4.5 << int(MarkChecked);
    QTest::newRow("average 20 % above it") << 5.0 << int(MarkNone);
    // Exactly 30 % is marked, and a value equal to the average becomes the reference.
    QTest::newRow("exactly 30 % above") << 7.8 << int(MarkChecked);
    QTest::newRow("the average") << 6.0 << int(MarkReference);
    QTest::newRow("no consumption") << 0.0 << int(MarkNone);
}

void TestMainList::suspiciousMarks()
{
    QFETCH(double, consumption);
    QFETCH(int, mark);
    QCOMPARE(int(SuspiciousMark(consumption, 6.0, 30)), mark);
    // A zero average never marks anything.
    QCOMPARE(int(SuspiciousMark(consumption, 0.0, 30)), int(MarkNone)); // no average to compare with
}

void TestMainList::suspiciousLoad()
{
    // The partial row and the next one show their values here whatever PlatnaSpotreba says.
    const int car = addMarchVehicle();
    // The average is 6.22, as in normalSummary.
    const double average = ReadOdometerStatus(Database::main(), car, {}).quickConsumption;
    const MainListData wide = load(car, {}, MainListMode::SuspiciousCheck, 30);
    QCOMPARE(consumptions(wide), (QStringList{"---", "7.00", "7.00", "6.00"}));
    // 7.00 is only 12.5 % above 6.22, under 30 %, so nothing is marked.
    QCOMPARE(marks(wide), (QList<int>{MarkNone, MarkNone, MarkNone, MarkNone}));
    // 7.00 is 12.5 % above 6.22.
    QCOMPARE(marks(load(car, {}, MainListMode::SuspiciousCheck, 10)),
             (QList<int>{MarkNone, MarkChecked, MarkChecked, MarkNone}));
    const StatusTexts texts = MainListStatus(wide, MainListMode::SuspiciousCheck, average, 30);
    QCOMPARE(texts.summary, QStringLiteral("Suspicious refuellings are highlighted (6.22 l/100 km +-30%)"));
    QCOMPARE(texts.count, QStringLiteral("4 records"));
}

void TestMainList::odometerStatus_data()
{
    QTest::addColumn<int>("tripArrival"); // 0: no trip
    QTest::addColumn<int>("current");
    QTest::newRow("no trips") << 0 << 11800;
    QTest::newRow("a trip beyond the last refuelling") << 12000 << 12000;
    QTest::newRow("a trip before it") << 11000 << 11800;
}

void TestMainList::odometerStatus()
{
    QFETCH(int, tripArrival);
    QFETCH(int, current);
    const int car = addMarchVehicle();
    if (tripArrival > 0)
        Fixture::AddTrip(car, QDateTime(QDate(2021, 4, 1), QTime(8, 0)), tripArrival - 100, tripArrival);
    const OdometerStatus status = ReadOdometerStatus(Database::main(), car, {});
    // The current odometer is the larger of the last trip arrival and the last refuelling reading.
    // 0 means there is no trip.
    QCOMPARE(status.lastTripOdometer, tripArrival);
    QCOMPARE(status.lastRefuelOdometer, 11800);
    QCOMPARE(status.currentOdometer, current);

    // One refuelling, or two at the same reading, give no average.
    const int single = Fixture::AddVehicle(QStringLiteral("Single"));
    Fixture::AddRefuelling(single, {QDate(2021, 1, 1), 1000, 40});
    // One refuelling gives no distance, so the average is 0.
    QCOMPARE(ReadOdometerStatus(Database::main(), single, {}).quickConsumption, 0.0);
    Fixture::AddRefuelling(single, {QDate(2021, 1, 2), 1000, 40});
    // Two refuellings at the same reading also give 0.
    QCOMPARE(ReadOdometerStatus(Database::main(), single, {}).quickConsumption, 0.0);
}

void TestMainList::spansOdometerChange_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("change");
    QTest::addColumn<bool>("spans");
    const QDate change(2022, 6, 1);
    // The list spans the change when the change falls after its first day and on or before its
    // last day.
    QTest::newRow("across") << QDate(2022, 1, 1) << QDate(2022, 12, 31) << change << true;
    QTest::newRow("last on the day") << QDate(2022, 1, 1) << change << change << true;
    QTest::newRow("first on the day") << change << QDate(2022, 12, 31) << change << false;
    QTest::newRow("wholly before") << QDate(2021, 1, 1) << QDate(2021, 12, 31) << change << false;
    QTest::newRow("wholly after") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << change << false;
    // An invalid date on either side never spans.
    QTest::newRow("no replacement") << QDate(2021, 1, 1) << QDate(2023, 12, 31) << QDate() << false;
    QTest::newRow("no refuellings") << QDate() << QDate() << change << false;
}

void TestMainList::spansOdometerChange()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, change);
    QFETCH(bool, spans);
    QCOMPARE(SpansOdometerChange(first, last, change), spans);
}

void TestMainList::refuellingYears()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Years"));
    for (const QDate& date : {QDate(2021, 5, 1), QDate(2019, 5, 1), QDate(2021, 1, 1), QDate(2020, 5, 1)})
        Fixture::AddRefuelling(car, {date, 1000 + date.year() * 10 + date.month(), 40});
    // The years are distinct and run newest first, whatever the insertion order.
    QCOMPARE(ReadRefuellingYears(Database::main(), car), (QList<int>{2021, 2020, 2019}));
    // A vehicle without refuellings has no years.
    QVERIFY(ReadRefuellingYears(Database::main(), Fixture::AddVehicle(QStringLiteral("None"))).isEmpty());
}

QTEST_GUILESS_MAIN(TestMainList)
#include "test_main_list.moc"
