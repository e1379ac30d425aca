#include <QtTest>

#include "FakeMainWindow.h"
#include "StatsFixtures.h"
#include "statistics/OverallStatsBuilder.h"

using namespace Statistics;
using StatsFixture::ValueOf;

namespace
{

const QDate kToday(2024, 3, 15);

OverallStats BuildOverall(const QDate& from, const QDate& to, bool preparing = false)
{
    bool shown = false;
    return BuildOverallStats(Database::main(), {from, to, kToday, preparing}, shown);
}

QStringList Headers(const std::vector<StatRow>& rows)
{
    QStringList headers;
    for (const StatRow& row : rows)
        if (row.kind == RowKind::Header)
            headers << row.label;
    return headers;
}

QStringList Texts(const std::vector<StatRow>& rows)
{
    QStringList texts;
    for (const StatRow& row : rows)
        texts << (row.kind == RowKind::Separator ? QStringLiteral("-")
                                                 : row.label + QLatin1Char('|') + row.value);
    return texts;
}

void TwoRefuellings(int car, int start)
{
    Fixture::AddRefuelling(car, {QDate(2023, 3, 1), start, 40});
    Fixture::AddRefuelling(car, {QDate(2023, 3, 20), start + 500, 40});
}

} // namespace

class TestOverallStats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void blocksAndSummary();
    void vehicleWithoutRefuellingsIsPassedOver();
    void noVehicleWithRefuellings();
    void programValuesStayTheCurrentVehicles();
    void driversHistory();
    void emptyDriversHistory();

private:
    StatsFixture::World m_world;
};

void TestOverallStats::initTestCase()
{
    QVERIFY(m_world.open());
}

void TestOverallStats::init()
{
    StatsFixture::ClearTables();
}

void TestOverallStats::cleanupTestCase()
{
    m_world.close();
}

void TestOverallStats::blocksAndSummary()
{
    const int first = Fixture::AddVehicle(QStringLiteral("First"), 50, 6, QStringLiteral("1A1"));
    const int second = Fixture::AddVehicle(QStringLiteral("Second"), 50, 6, QString());
    TwoRefuellings(first, 1000);
    TwoRefuellings(second, 5000);
    // A replacement inside the range: 500 km, then 200 to the old odometer's end and 100 on the new one.
    Fixture::AddRefuelling(second, {QDate(2023, 3, 25), 100, 40});
    Fixture::AddOdometerChange(second, QDate(2023, 3, 22), 5700, 0);
    StatsFixture::AddExpenditure(first, 100, QDate(2018, 3, 1)); // five years before the range
    StatsFixture::AddExpenditure(second, 50, QDate(2023, 3, 10));
    StatsFixture::AddIncome(first, 20, QDate(2010, 1, 1));
    Fixture::AddPoints(12, QStringLiteral("Club"));

    const OverallStats stats = BuildOverall(QDate(2023, 3, 1), QDate(2023, 3, 31));
    QVERIFY(stats.complete);
    QVERIFY(stats.notices.empty());
    QCOMPARE(Headers(stats.rows), (QStringList{QStringLiteral("First [1A1]"), QStringLiteral("Second []"),
                                               Dlg("dlgStatOtherData")}));
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatExpendituresAllVehicles")), QStringLiteral("150.00"));
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatIncomesAllVehicles")), QStringLiteral("20.00"));
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatTotalDistanceAllVehicles")),
             QStringLiteral("1,300")); // 500 + 800
    const QStringList texts = Texts(stats.rows);
    QCOMPARE(texts.mid(texts.size() - 6),
             (QStringList{Dlg("dlgStatOtherData") + QStringLiteral("|----------"), QStringLiteral("-"),
                          Dlg("dlgStatExpendituresAllVehicles") + QStringLiteral("|150.00"),
                          Dlg("dlgStatIncomesAllVehicles") + QStringLiteral("|20.00"),
                          Dlg("dlgStatTotalDistanceAllVehicles") + QStringLiteral("|1,300"),
                          Dlg("dlgStatFidelityPts") + QStringLiteral(": Club|12")}));
    // The fidelity points close the summary only, not a vehicle's block.
    QCOMPARE(texts.filter(Dlg("dlgStatFidelityPts")).size(), 1);
}

void TestOverallStats::vehicleWithoutRefuellingsIsPassedOver()
{
    const int first = Fixture::AddVehicle(QStringLiteral("First"), 50, 6, QStringLiteral("1A1"));
    const int second = Fixture::AddVehicle(QStringLiteral("Second"), 50, 6, QStringLiteral("2B2"));
    const int third = Fixture::AddVehicle(QStringLiteral("Third"), 50, 6, QStringLiteral("3C3"));
    TwoRefuellings(first, 1000);
    Fixture::AddRefuelling(second, {QDate(2022, 3, 1), 1000, 40}); // outside the range
    TwoRefuellings(third, 9000);
    const OverallStats stats = BuildOverall(QDate(2023, 3, 1), QDate(2023, 3, 31));
    QVERIFY(stats.complete);
    QVERIFY(stats.notices.empty());
    QCOMPARE(Headers(stats.rows), (QStringList{QStringLiteral("First [1A1]"), QStringLiteral("Third [3C3]"),
                                               Dlg("dlgStatOtherData")}));
}

void TestOverallStats::noVehicleWithRefuellings()
{
    Fixture::AddVehicle(QStringLiteral("Empty"), 50, 6);
    const OverallStats stats = BuildOverall(QDate(2023, 3, 1), QDate(2023, 3, 31));
    QCOMPARE(stats.notices, (std::vector<Notice>{{Notice::Warning, Dlg("dlgStatNoRecordsFound")}}));
    QCOMPARE(Headers(stats.rows), QStringList{Dlg("dlgStatOtherData")});
    QVERIFY(BuildOverall(QDate(2023, 3, 1), QDate(2023, 3, 31), true).notices.empty());
}

void TestOverallStats::programValuesStayTheCurrentVehicles()
{
    const int first = Fixture::AddVehicle(QStringLiteral("First"), 0, 0);
    TwoRefuellings(first, 1000);
    Fixture::AddOdometerChange(first, QDate(2023, 3, 10), 1200, 0);
    FakeMainWindow main;
    VehicleStatus& ctx = main.status;
    ctx.tankVolume = 55;
    ctx.reserveVolume = 7;
    ctx.quickConsumption = 6.5;
    ctx.lastOdometerChangeDate = QDate();
    ctx.odometerChangeOffset = 0;
    ctx.lastRefuelOdometer = 42;
    bool shown = false;
    const OverallStats stats =
        BuildOverallStats(Database::main(), {QDate(2023, 3, 1), QDate(2023, 3, 31), kToday}, shown);
    QVERIFY(shown); // the tank notice, once
    QCOMPARE(std::count_if(stats.notices.begin(), stats.notices.end(),
                           [](const Notice& n) { return n.text == Dlg("NoVehicleTank"); }),
             1);
    QCOMPARE(main.vehicleStatus().tankVolume, 55);
    QCOMPARE(main.vehicleStatus().reserveVolume, 7.0);
    QCOMPARE(main.vehicleStatus().quickConsumption, 6.5);
    QVERIFY(!main.vehicleStatus().lastOdometerChangeDate.isValid());
    QCOMPARE(main.vehicleStatus().odometerChangeOffset, 0);
    QCOMPARE(main.vehicleStatus().lastRefuelOdometer, 42);
    QCOMPARE(main.statusReads, 0); // nor read again for another vehicle
}

void TestOverallStats::driversHistory()
{
    const int car = Fixture::AddVehicle(QStringLiteral("History"), 50, 6);
    const int jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
    Fixture::Refuel early{QDate(2023, 3, 2), 1000, 40};
    early.driver = jan;
    Fixture::AddRefuelling(car, early);
    Fixture::AddRefuelling(car, {QDate(2023, 3, 20), 1500, 40});
    Fixture::AddRefuelling(car, {QDate(2023, 4, 2), 1900, 40}); // after the range
    Fixture::Trip inside{QDateTime(QDate(2023, 3, 5), QTime(8, 0)), 1000, 1100};
    inside.driver = jan;
    Fixture::AddTrip(car, inside);
    Fixture::AddTrip(car, QDateTime(QDate(2023, 3, 10), QTime(9, 30)), 1100, 1200);
    // Begun the day before the range, arriving inside it.
    Fixture::AddTrip(car, Fixture::Trip{QDateTime(QDate(2023, 2, 28), QTime(23, 0)), 900, 1000,
                                        QDateTime(QDate(2023, 3, 1), QTime(1, 0))});

    const DriversHistory history =
        BuildDriversHistory(Database::main(), car, QDate(2023, 3, 1), QDate(2023, 3, 31));
    QVERIFY(history.notices.empty());
    const QString title = Dlg("dlgStatDriversHistory") + QStringLiteral(" - ");
    QCOMPARE(
        Texts(history.rows),
        (QStringList{title + Dlg("dlgStatRefuelings") + QStringLiteral("|----------"), QStringLiteral("-"),
                     QStringLiteral("3/20/2023| "), QStringLiteral("3/2/2023|Jan Novak"), QStringLiteral("-"),
                     title + Dlg("dlgStatTrips") + QStringLiteral("|----------"), QStringLiteral("-"),
                     QStringLiteral("3/10/2023 9:30:00 AM - 3/10/2023 10:30:00 AM| "),
                     QStringLiteral("3/5/2023 8:00:00 AM - 3/5/2023 9:00:00 AM|Jan Novak")}));
}

void TestOverallStats::emptyDriversHistory()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Quiet"), 50, 6);
    const DriversHistory history =
        BuildDriversHistory(Database::main(), car, QDate(2023, 3, 1), QDate(2023, 3, 31));
    QCOMPARE(history.rows.size(), size_t(5));
    QCOMPARE(history.rows[0].kind, RowKind::Header);
    QCOMPARE(history.rows[3].kind, RowKind::Header);
    for (size_t i : {1, 2, 4})
        QCOMPARE(history.rows[i].kind, RowKind::Separator);
}

QTEST_GUILESS_MAIN(TestOverallStats)
#include "test_overall_stats.moc"
