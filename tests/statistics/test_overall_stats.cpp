/*
 * Qt tests for the overall statistics list and the drivers' history. Each test starts from empty
 * tables and adds vehicles, refuellings, trips, expenditures and incomes through the fixtures. It
 * then builds the list for March 2023 with a fixed today and compares header labels, "label|value"
 * texts, notices or lines of an exported file. The shared world is opened once before all tests
 * and closed after them, and the tables are cleared before every test so no test sees another's
 * rows.
 */
#include <QtTest>

#include "FakeMainWindow.h"
#include "StatsFixtures.h"
#include "core/WholeFileSave.h"
#include "statistics/OverallStatsBuilder.h"
#include "statistics/StatExports.h"

using namespace Statistics;
using StatsFixture::ValueOf;

namespace
{

// Fixed "today" passed to every build, so the results do not depend on the day the tests run.
const QDate kToday(2024, 3, 15);

// Calls BuildOverallStats on the main database with the range, kToday and the preparing flag, and
// drops the shown flag it reports. With preparing true, noVehicleWithRefuellings expects no "no
// records" warning.
OverallStats BuildOverall(const QDate& from, const QDate& to, bool preparing = false)
{
    bool shown = false;
    return BuildOverallStats(Database::main(), {from, to, kToday, preparing}, shown);
}

// Keeps only the labels of Header rows, in list order, so the tests can check which vehicle blocks
// appear and in what order.
QStringList Headers(const std::vector<StatRow>& rows)
{
    QStringList headers;
    for (const StatRow& row : rows)
        if (row.kind == RowKind::Header)
            headers << row.label;
    return headers;
}

// Flattens rows to comparable strings: a separator becomes "-" and any other row becomes label,
// '|' and value. A header row's value is the dash line seen in the expected texts.
QStringList Texts(const std::vector<StatRow>& rows)
{
    QStringList texts;
    for (const StatRow& row : rows)
        texts << (row.kind == RowKind::Separator ? QStringLiteral("-")
                                                 : row.label + QLatin1Char('|') + row.value);
    return texts;
}

// Two refuellings of 40 on 1 and 20 March 2023, 500 km apart, both inside the March range the
// tests use. This gives each vehicle 500 km in the range.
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
    void moneyKeepsItsCents_data();
    void moneyKeepsItsCents();
    void vehicleWithoutRefuellingsIsPassedOver();
    void noVehicleWithRefuellings();
    void programValuesStayTheCurrentVehicles();
    void driversHistory();
    void emptyDriversHistory();

private:
    // Opened in initTestCase and closed in cleanupTestCase; it also supplies the data folder for
    // the exported file.
    StatsFixture::World m_world;
};

void TestOverallStats::initTestCase()
{
    QVERIFY(m_world.open());
}

void TestOverallStats::init()
{
    // Runs before every test function, so vehicle ids and sums start fresh each time.
    StatsFixture::ClearTables();
}

void TestOverallStats::cleanupTestCase()
{
    m_world.close();
}

void TestOverallStats::blocksAndSummary()
{
    const int first = Fixture::AddVehicle(QStringLiteral("First"), 50, 6, QStringLiteral("1A1"));
    // An empty plate still yields brackets in the header, "Second []".
    const int second = Fixture::AddVehicle(QStringLiteral("Second"), 50, 6, QString());
    TwoRefuellings(first, 1000);
    TwoRefuellings(second, 5000);
    // A replacement inside the range: 500 km, then 200 to the old odometer's end and 100 on the new one.
    Fixture::AddRefuelling(second, {QDate(2023, 3, 25), 100, 40});
    // The odometer goes to 0 at 5700, so the distance is 5000→5500, 5500→5700 and 0→100, which
    // makes 800 km.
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
    // 100 + 50 = 150: the 2018 expenditure is counted, so the all-vehicles sums are not limited to
    // the range. The 2010 income gives 20.00 the same way.
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatExpendituresAllVehicles")), QStringLiteral("150.00"));
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatIncomesAllVehicles")), QStringLiteral("20.00"));
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatTotalDistanceAllVehicles")),
             QStringLiteral("1,300")); // 500 + 800
    const QStringList texts = Texts(stats.rows);
    // The summary takes the last six rows: its header, a separator, the three sums, and the
    // fidelity row with the program name after the caption.
    QCOMPARE(texts.mid(texts.size() - 6),
             (QStringList{Dlg("dlgStatOtherData") + QStringLiteral("|----------"), QStringLiteral("-"),
                          Dlg("dlgStatExpendituresAllVehicles") + QStringLiteral("|150.00"),
                          Dlg("dlgStatIncomesAllVehicles") + QStringLiteral("|20.00"),
                          Dlg("dlgStatTotalDistanceAllVehicles") + QStringLiteral("|1,300"),
                          Dlg("dlgStatFidelityPts") + QStringLiteral(": Club|12")}));
    // The fidelity points close the summary only, not a vehicle's block.
    QCOMPARE(texts.filter(Dlg("dlgStatFidelityPts")).size(), 1);
}

void TestOverallStats::moneyKeepsItsCents_data()
{
    // The amounts booked in the range (a column holds up to 21,474,836.47, so a larger sum is
    // several amounts), and the figures: other, all and all with the vehicle price of 150,000,000
    // expenditures, incomes, the three balances, then the overall sums of all vehicles. The fuel
    // costs 2,400.00.
    QTest::addColumn<QList<double>>("expenditures");
    QTest::addColumn<QList<double>>("incomes");
    QTest::addColumn<QStringList>("figures");
    // Four amounts of 20,000,000 stay under the column's limit while making up a sum of
    // 80,000,000.
    const QList<double> twenty(4, 20000000.0);
    QTest::newRow("below a million") << QList<double>{999999.99} << QList<double>{999999.99}
                                     << QStringList{"999,999.99", "1,002,399.99", "151,002,399.99",
                                                    "999,999.99", "0.00",         "997,599.99",
                                                    "-2,400.00",  "999,999.99",   "999,999.99"};
    QTest::newRow("a million") << QList<double>{1004199.99} << QList<double>{}
                               << QStringList{"1,004,199.99",  "1,006,599.99",  "151,006,599.99",
                                              "0.00",          "-1,004,199.99", "-2,400.00",
                                              "-1,006,599.99", "1,004,199.99",  "0.00"};
    // All expenditures and the same with the vehicle price differ by the price to the cent.
    QTest::newRow("the page adds up")
        << twenty + QList<double>{14002153.60} << QList<double>{}
        << QStringList{"94,002,153.60", "94,004,553.60",  "244,004,553.60", "0.00", "-94,002,153.60",
                       "-2,400.00",     "-94,004,553.60", "94,002,153.60",  "0.00"};
    QTest::newRow("ten million") << QList<double>{12345678.91} << QList<double>{12345678.91}
                                 << QStringList{"12,345,678.91", "12,348,078.91", "162,348,078.91",
                                                "12,345,678.91", "0.00",          "12,343,278.91",
                                                "-2,400.00",     "12,345,678.91", "12,345,678.91"};
    // Six amounts of 20,000,000 plus 3,456,789.12 make 123,456,789.12 on each side, so every
    // balance without fuel is 0.00.
    QTest::newRow("a hundred million")
        << twenty + twenty.mid(0, 2) + QList<double>{3456789.12}
        << twenty + twenty.mid(0, 2) + QList<double>{3456789.12}
        << QStringList{"123,456,789.12", "123,459,189.12", "273,459,189.12", "123,456,789.12", "0.00",
                       "123,454,389.12", "-2,400.00",      "123,456,789.12", "123,456,789.12"};
    // The balances are incomes minus costs. Without fuel: -12,345,678.91 − (-1,004,199.99) =
    // -11,341,478.92. Only fuel: -12,345,678.91 − 2,400 = -12,348,078.91. With fuel:
    // -12,345,678.91 − (-1,001,799.99) = -11,343,878.92.
    QTest::newRow("negatives") << QList<double>{-1004199.99} << QList<double>{-12345678.91}
                               << QStringList{"-1,004,199.99",  "-1,001,799.99",  "148,998,200.01",
                                              "-12,345,678.91", "-11,341,478.92", "-12,348,078.91",
                                              "-11,343,878.92", "-1,004,199.99",  "-12,345,678.91"};
}

// Money is shown with its exact cents at any size, in the list and in the files written from it.
void TestOverallStats::moneyKeepsItsCents()
{
    QFETCH(QList<double>, expenditures);
    QFETCH(QList<double>, incomes);
    QFETCH(QStringList, figures);
    const int car = Fixture::AddVehicle(QStringLiteral("Dear"), 50, 6);
    // The price is written by SQL so that the "incl. vehicle price" figure is all expenditures
    // plus exactly 150,000,000.
    Exec(Database::main(), QStringLiteral("UPDATE auta SET cena=150000000 WHERE id=?"), {car});
    TwoRefuellings(car, 1000);
    // All amounts are booked on 10 March, inside the range, so each one counts in the per-vehicle
    // figures.
    for (const double amount : expenditures)
        StatsFixture::AddExpenditure(car, amount, QDate(2023, 3, 10));
    for (const double amount : incomes)
        StatsFixture::AddIncome(car, amount, QDate(2023, 3, 10));

    const OverallStats stats = BuildOverall(QDate(2023, 3, 1), QDate(2023, 3, 31));
    QVERIFY(stats.complete);
    QCOMPARE(ValueOf(stats.rows, Dlg("dlgStatFuelExpenditures")), QStringLiteral("2,400.00"));
    // The order matches the figures column of the data rows; index i of keys pairs with index i of
    // figures in both checks below.
    const char* keys[] = {"dlgStatOtherExpenditures",
                          "dlgStatAllExpenditures",
                          "dlgStatAllExpendituresInclVehiclePrice",
                          "dlgStatIncomes",
                          "dlgStatBalanceNoFuel",
                          "dlgStatBalanceOnlyFuel",
                          "dlgStatBalanceInclFuel",
                          "dlgStatExpendituresAllVehicles",
                          "dlgStatIncomesAllVehicles"};
    QStringList shown;
    for (const char* key : keys)
        shown << ValueOf(stats.rows, Dlg(key));
    QCOMPARE(shown, figures);

    // The TXT export, read back from its file: each figure as the list shows it.
    StatExportContent content;
    content.list = StatList::Overall;
    content.rows = stats.rows;
    content.vehicle = QStringLiteral("Dear [AB123]");
    content.from = QDate(2023, 3, 1);
    content.to = QDate(2023, 3, 31);
    content.now = QDateTime(kToday, QTime(12, 0));
    const QString path = m_world.env().dataFolder() + QStringLiteral("money.txt");
    // The file is written through the same save path as the application's exports and then read
    // back, so the check covers the bytes as stored.
    SaveFileWhole(path, StatTextBytes(content));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is split on CRLF. Lines ended by LF alone would stay joined, and the start-anchored
    // search below would miss every caption after the first.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < figures.size(); ++i) {
        const QString caption = Dlg(keys[i]) + QLatin1Char(':');
        // The caption is escaped so its characters match literally. It must begin the line and be
        // followed by whitespace, the padding before the value.
        const QStringList found = lines.filter(QRegularExpression(
            QLatin1Char('^') + QRegularExpression::escape(caption) + QStringLiteral("\\s")));
        QVERIFY2(!found.isEmpty(), keys[i]);
        // The figure must be preceded by a space and followed by " CZK". A figure like "99.99"
        // therefore cannot pass by being the tail of "999,999.99".
        QVERIFY2(found.first().contains(QLatin1Char(' ') + figures.at(i) + QStringLiteral(" CZK")),
                 qPrintable(found.first()));
    }
}

void TestOverallStats::vehicleWithoutRefuellingsIsPassedOver()
{
    const int first = Fixture::AddVehicle(QStringLiteral("First"), 50, 6, QStringLiteral("1A1"));
    const int second = Fixture::AddVehicle(QStringLiteral("Second"), 50, 6, QStringLiteral("2B2"));
    const int third = Fixture::AddVehicle(QStringLiteral("Third"), 50, 6, QStringLiteral("3C3"));
    TwoRefuellings(first, 1000);
    // This vehicle's only refuelling is a year before the range, so it gets no block. First and
    // Third keep their order around the gap.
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
    // With no vehicle refuelled in the range, exactly one warning is given, and the summary block
    // is still built.
    QCOMPARE(stats.notices, (std::vector<Notice>{{Notice::Warning, Dlg("dlgStatNoRecordsFound")}}));
    QCOMPARE(Headers(stats.rows), QStringList{Dlg("dlgStatOtherData")});
    // The same build while preparing gives no notices at all.
    QVERIFY(BuildOverall(QDate(2023, 3, 1), QDate(2023, 3, 31), true).notices.empty());
}

void TestOverallStats::programValuesStayTheCurrentVehicles()
{
    // Tank and reserve are 0 here, where other tests use 50 and 6. The test expects exactly one
    // NoVehicleTank notice from this vehicle.
    const int first = Fixture::AddVehicle(QStringLiteral("First"), 0, 0);
    TwoRefuellings(first, 1000);
    Fixture::AddOdometerChange(first, QDate(2023, 3, 10), 1200, 0);
    // The window's status is preset to values that differ from this vehicle's data. The build must
    // leave every one of them as set and must not read the status.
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
    // Set by the build when the tank notice has been shown.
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
    // Only the earlier refuelling and the first trip name a driver; rows without one show a single
    // space as their value.
    Fixture::Refuel early{QDate(2023, 3, 2), 1000, 40};
    early.driver = jan;
    Fixture::AddRefuelling(car, early);
    Fixture::AddRefuelling(car, {QDate(2023, 3, 20), 1500, 40});
    // After 31 March, so it is left out of the history.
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
    // Each section lists its newest entry first (20 March before 2 March, 10 March before 5
    // March), with a closing separator between the sections. The trip begun on 28 February is not
    // listed although it arrives inside the range. Trips given no end are shown ending one hour
    // after their start.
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
    // Even with no records both sections are built: header, separator, closing separator, then the
    // second header and its separator.
    QCOMPARE(history.rows.size(), size_t(5));
    QCOMPARE(history.rows[0].kind, RowKind::Header);
    QCOMPARE(history.rows[3].kind, RowKind::Header);
    for (size_t i : {1, 2, 4})
        QCOMPARE(history.rows[i].kind, RowKind::Separator);
}

// Runs the tests without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestOverallStats)
#include "test_overall_stats.moc"
