/*
 * Checks that ChartDataBuilder turns rows written straight into the test database into chart data:
 * a vehicle's charts chosen by index, the comparison of vehicles, and the comparison of drivers.
 * Each case starts from emptied tables with one vehicle, m_car, and adds its own rows through the
 * fixture helpers and the insert helpers below. Results are compared as one text per chart, built
 * by Texts, so dates and numbers follow the US locale that World sets. A case that needs other
 * display units sets them just for the build and puts them back to 0 before comparing. The last
 * two cases drop tables; ClearTables ignores the table that failureIsReported drops.
 */
#include <QtTest>

#include "StatsFixtures.h"
#include "core/Settings.h"
#include "statistics/ChartData.h"

using namespace Statistics;

namespace
{

// The default range of every chart built here is all of 2021; rows dated 2020 or 2022 are placed
// to fall outside it.
const QDate kFrom(2021, 1, 1);
const QDate kTo(2021, 12, 31);

using Points = std::vector<ChartPoint>;

// Each point becomes "label=value" with four decimals, joined by "; ", so one QCOMPARE checks
// order, labels and rounding at once; for example 40 litres on 3/1/2021 gives "3/1/2021=40.0000".
// No points give an empty string.
QString Texts(const Points& points)
{
    QStringList out;
    for (const ChartPoint& p : points)
        out << QStringLiteral("%1=%2").arg(p.label).arg(p.value, 0, 'f', 4);
    return out.join(QStringLiteral("; "));
}

// Inserts a category with the next free id of that table and returns the id, to be given to
// AddAmount as the row's type.
int AddCategory(const QString& table, const QString& text)
{
    const int id = Fixture::NextId(table);
    Exec(Database::main(), QStringLiteral("INSERT INTO %1 (id, popis) VALUES (?, ?)").arg(table), {id, text});
    return id;
}

// Writes an expenditure or income row; a default QVariant stores a null type, which the category
// charts leave out. The id is returned so repairs can link to the row.
int AddAmount(const QString& table, int vehicle, double amount, const QDate& date, const QVariant& type = {})
{
    const int id = Fixture::NextId(table);
    Exec(Database::main(),
         QStringLiteral("INSERT INTO %1 (id, aid, cena, datum, typ) VALUES (?, ?, ?, ?, ?)").arg(table),
         {id, vehicle, amount, date, type});
    return id;
}

// Fills the five link columns in order, null past the end of links and ignoring any link after the
// fifth; for example {a, null, b} stores vid=a, vid2=null, vid3=b, and vid4 and vid5 null.
void AddRepair(int vehicle, const QVariantList& links)
{
    QVariantList values{Fixture::NextId(QStringLiteral("opravy")), vehicle};
    for (int i = 0; i < 5; ++i)
        values << (i < links.size() ? links[i] : QVariant());
    Exec(Database::main(),
         QStringLiteral(
             "INSERT INTO opravy (id, aid, vid, vid2, vid3, vid4, vid5) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         values);
}

// A moment on the hour; trips use it for start and end, and 8 o'clock is the default when the hour
// does not matter.
QDateTime At(int y, int m, int d, int h = 8)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

} // namespace

class TestChartData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void lineCharts_data();
    void lineCharts();
    void lineChartFilters();
    void emptyRange_data();
    void emptyRange();
    void categoryCharts();
    void chartsWithoutRows_data();
    void chartsWithoutRows();
    void monthCharts_data();
    void monthCharts();
    void driverCharts_data();
    void driverCharts();
    void separatorsLeaveTheChart();
    void vehicleComparison_data();
    void vehicleComparison();
    void comparisonOdometerChange();
    void repairsIgnoreTheRange();
    void driverComparison_data();
    void driverComparison();
    void failureIsReported();
    // QtTest runs these slots in the order declared; this one drops the refuelling table, so it
    // must stay last.
    void failedReadOfTheRefuellings();

private:
    // The trailing true asks for notices to be reported; shown starts true, so the
    // once-per-opening tank notice is treated as already given and never appears in these results.
    ChartData vehicle(int index, const QString& fuel = QString(), const QString& station = QString(),
                      QDate from = kFrom, QDate to = kTo)
    {
        bool shown = true;
        return ChartDataBuilder(Database::main())
            .vehicleChart({index, m_car, from, to, fuel, station, true}, shown);
    }
    void threeRefuellings(int vehicle);

    // Opened once in initTestCase and closed in cleanupTestCase; every case shares its database.
    StatsFixture::World m_world;
    // Id of the "Octavia" vehicle added anew by each init, so ids change between cases.
    int m_car = 0;
};

void TestChartData::initTestCase()
{
    // Without the database no case can run, so a failed open stops the whole class.
    QVERIFY(m_world.open());
}

void TestChartData::init()
{
    // Units go back to 0 here as well, so each case begins in metric units whatever the previous
    // case did.
    StatsFixture::ClearTables();
    SetDisplayUnits(0);
    // Its label in comparison charts is "Octavia [1A1]".
    m_car = Fixture::AddVehicle(QStringLiteral("Octavia"), 50, 6, QStringLiteral("1A1"));
}

void TestChartData::cleanupTestCase()
{
    m_world.close();
}

// 1000, 1500 and 2000 km; 40 l full, 30 l partial, 35 l full.
void TestChartData::threeRefuellings(int vehicle)
{
    // The fourth field is the price per litre: the price chart shows 30, 31 and 32, and the fuel
    // cost 40*30 + 30*31 + 35*32 = 3250.
    Fixture::AddRefuelling(vehicle, {QDate(2021, 3, 1), 1000, 40, 30});
    Fixture::AddRefuelling(vehicle, {QDate(2021, 3, 15), 1500, 30, 31, QStringLiteral("n")});
    Fixture::AddRefuelling(vehicle, {QDate(2021, 4, 2), 2000, 35, 32});
}

void TestChartData::lineCharts_data()
{
    // units is handed to SetDisplayUnits, index picks the vehicle chart, points is the expected
    // Texts output and leftTitle the expected axis title.
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("leftTitle");
    QTest::newRow("consumption") << 0 << 0 << "3/15/2021=8.0000; 4/2/2021=7.0000"
                                 << Dlg("dlgStatConsumption") + " (l/100 km)";
    // With units 1 each consumption value becomes 282.4809363 divided by the l/100 km figure: 8
    // gives 35.3101 and 7 gives 40.3544.
    QTest::newRow("consumption in UK MPG") << 1 << 0
                                           << QStringLiteral("3/15/2021=%1; 4/2/2021=%2")
                                                  .arg(282.4809363 / 8, 0, 'f', 4)
                                                  .arg(282.4809363 / 7, 0, 'f', 4)
                                           << Dlg("dlgStatConsumption") + " (MPG (UK))";
    QTest::newRow("distance") << 0 << 1 << "3/15/2021=500.0000; 4/2/2021=500.0000"
                              << Dlg("dlgStatDistance") + " (km)";
    // 500 km times 0.6213711922 gives 310.6856 for both points.
    QTest::newRow("distance in miles")
        << 1 << 1 << QStringLiteral("3/15/2021=%1; 4/2/2021=%1").arg(500 * 0.6213711922, 0, 'f', 4)
        << Dlg("dlgStatDistance") + " (km)";
    QTest::newRow("price per litre") << 0 << 2 << "3/1/2021=30.0000; 3/15/2021=31.0000; 4/2/2021=32.0000"
                                     << Dlg("dlgStatPrice") + " (CZK/l)";
    // Each litre price is divided by 0.2199692483, so 30 becomes about 136.3827.
    QTest::newRow("price per UK gallon") << 1 << 2
                                         << QStringLiteral("3/1/2021=%1; 3/15/2021=%2; 4/2/2021=%3")
                                                .arg(30 / 0.2199692483, 0, 'f', 4)
                                                .arg(31 / 0.2199692483, 0, 'f', 4)
                                                .arg(32 / 0.2199692483, 0, 'f', 4)
                                         << Dlg("dlgStatPrice") + " (CZK/l)";
    QTest::newRow("volume") << 0 << 3 << "3/1/2021=40.0000; 3/15/2021=30.0000; 4/2/2021=35.0000"
                            << Dlg("dlgStatFuelVolume") + " (l)";
}

void TestChartData::lineCharts()
{
    QFETCH(int, units);
    QFETCH(int, index);
    QFETCH(QString, points);
    QFETCH(QString, leftTitle);
    // Units are set only around the build and reset before the first QCOMPARE, which returns from
    // the case when it fails.
    SetDisplayUnits(units);
    threeRefuellings(m_car);
    // Equal readings give no consumption instead of failing the statement.
    Fixture::AddRefuelling(m_car, {QDate(2021, 4, 3), 2000, 0.5, 32});
    const ChartData data = vehicle(index);
    SetDisplayUnits(0);
    QCOMPARE(data.outcome, ChartData::Outcome::Drawn);
    QCOMPARE(data.kind, ChartKind::Line);
    // The title is the translation of the key at the same index of VehicleChartKeys.
    QCOMPARE(data.title, Dlg(VehicleChartKeys()[size_t(index)]));
    QCOMPARE(data.leftTitle, leftTitle);
    QCOMPARE(data.bottomTitle, Dlg("dlgStatDate"));
    QVERIFY(!data.marksEnabled);
    QVERIFY(!data.hideLegend);
    QString expected = points;
    // The 4/3 refuelling adds no distance or consumption point, but it does add a price point (32,
    // or 32 divided by 0.2199692483 in units 1) and a volume point of 0.5.
    if (index >= 2) // the fourth refuelling is a row of its own there
        expected +=
            index == 2 ? QStringLiteral("; 4/3/2021=%1").arg(units == 1 ? 32 / 0.2199692483 : 32.0, 0, 'f', 4)
                       : QStringLiteral("; 4/3/2021=0.5000");
    QCOMPARE(Texts(data.points), expected);
    QVERIFY(data.notices.empty());
}

void TestChartData::lineChartFilters()
{
    // Names with quotes and an apostrophe check that the filters match the stored text exactly.
    const int diesel = Fixture::AddName(QStringLiteral("nazvy_paliv"), QStringLiteral("it's \"diesel\""));
    const int station = Fixture::AddName(QStringLiteral("pumpy"), QStringLiteral("O'Neil"));
    threeRefuellings(m_car);
    Fixture::AddRefuelling(m_car,
                           {QDate(2021, 5, 1), 2500, 20, 40, QStringLiteral("p"), {}, {}, station, diesel});
    Fixture::AddRefuelling(m_car,
                           {QDate(2021, 6, 1), 2900, 30, 41, QStringLiteral("p"), {}, {}, station, diesel});
    // Only the two diesel refuellings remain; the first has nothing before it in the filtered set,
    // and 30 l over 2900 - 2500 = 400 km is 7.5 l/100 km.
    QCOMPARE(Texts(vehicle(0, QStringLiteral("it's \"diesel\"")).points), QStringLiteral("6/1/2021=7.5000"));
    // The station filter keeps only the 5/1 and 6/1 refuellings, whose prices are 40 and 41.
    QCOMPARE(Texts(vehicle(2, QString(), QStringLiteral("O'Neil")).points),
             QStringLiteral("5/1/2021=40.0000; 6/1/2021=41.0000"));
    // A name no longer stored matches nothing.
    const ChartData gone = vehicle(2, QStringLiteral("gone"));
    // A filter that matches nothing clears the chart rather than drawing it empty, and gives one
    // warning.
    QCOMPARE(gone.outcome, ChartData::Outcome::Cleared);
    const std::vector<Notice> warning{{Notice::Warning, Dlg("dlgStatNoRecordsFound")}};
    QCOMPARE(gone.notices, warning);
}

void TestChartData::emptyRange_data()
{
    // warned marks the charts drawn from refuellings, which clear and warn when the range has
    // none; the others still draw their own rows.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("points");
    QTest::newRow("consumption") << 0 << true << "";
    QTest::newRow("volume") << 3 << true << "";
    QTest::newRow("expenditures") << 5 << false << "Oil=100.0000";
    QTest::newRow("expenditures and fuel") << 6 << false << "Oil=100.0000";
    QTest::newRow("monthly expenditures") << 7 << false << "3/2021=100.0000";
    // Monthly balance in March: income 50 minus expenditure 100, with no fuel in range, gives -50.
    QTest::newRow("monthly balance") << 12 << false << "3/2021=-50.0000";
    QTest::newRow("trips per driver") << 16 << false << "Jan Novak=1.0000";
}

// A vehicle without refuellings in the range still charts what it has; only the charts drawn
// from the refuellings warn.
void TestChartData::emptyRange()
{
    QFETCH(int, index);
    QFETCH(bool, warned);
    QFETCH(QString, points);
    // Its only refuelling lies in 2020, so 2021 has none.
    Fixture::AddRefuelling(m_car, {QDate(2020, 3, 1), 1000, 40}); // outside the range
    AddAmount(QStringLiteral("vydaje"), m_car, 100, QDate(2021, 3, 5),
              AddCategory(QStringLiteral("typy_vydaju"), QStringLiteral("Oil")));
    AddAmount(QStringLiteral("prijmy"), m_car, 50, QDate(2021, 3, 5));
    const int driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
    Fixture::AddTrip(m_car, {At(2021, 3, 5), 1000, 1100, {}, {}, {}, {}, driver});
    const ChartData data = vehicle(index);
    // A warned chart is cleared, loses its title and carries exactly one notice.
    QCOMPARE(data.outcome, warned ? ChartData::Outcome::Cleared : ChartData::Outcome::Drawn);
    QCOMPARE(data.title.isEmpty(), warned);
    QCOMPARE(Texts(data.points), points);
    QCOMPARE(data.notices.size(), size_t(warned ? 1 : 0));

    // While the window is prepared nothing is reported and the line chart keeps its titles.
    bool shown = true;
    const ChartData quiet =
        ChartDataBuilder(Database::main()).vehicleChart({index, m_car, kFrom, kTo, {}, {}, false}, shown);
    QCOMPARE(quiet.outcome, ChartData::Outcome::Drawn);
    QVERIFY(quiet.notices.empty());
}

void TestChartData::categoryCharts()
{
    // "Zz" and "Aa" put the names in the reverse of insertion order, so the expected "Aa tyres"
    // first shows the slices are sorted by name.
    const int oil = AddCategory(QStringLiteral("typy_vydaju"), QStringLiteral("Zz oil"));
    const int tyres = AddCategory(QStringLiteral("typy_vydaju"), QStringLiteral("Aa tyres"));
    const int rent = AddCategory(QStringLiteral("typy_prijmu"), QStringLiteral("Rent \"x\""));
    AddAmount(QStringLiteral("vydaje"), m_car, 100, QDate(2021, 3, 5), oil);
    // Two oil amounts in range add up to one slice: 100 + 20.5 = 120.5.
    AddAmount(QStringLiteral("vydaje"), m_car, 20.5, QDate(2021, 5, 5), oil);
    AddAmount(QStringLiteral("vydaje"), m_car, 300, QDate(2021, 6, 5), tyres);
    // Rows without a category, outside the range, or of another vehicle all carry 999, so any of
    // them leaking in would show clearly in the sums.
    AddAmount(QStringLiteral("vydaje"), m_car, 999, QDate(2021, 6, 5));        // no category
    AddAmount(QStringLiteral("vydaje"), m_car, 999, QDate(2022, 6, 5), tyres); // outside
    AddAmount(QStringLiteral("prijmy"), m_car, 70, QDate(2021, 6, 5), rent);
    const int other = Fixture::AddVehicle(QStringLiteral("Other"));
    AddAmount(QStringLiteral("vydaje"), other, 999, QDate(2021, 6, 5), tyres);
    threeRefuellings(m_car); // 40*30 + 30*31 + 35*32 = 3250

    ChartData data = vehicle(5);
    QCOMPARE(data.kind, ChartKind::Pie);
    QVERIFY(data.hideLegend);
    QVERIFY(data.marksEnabled);
    QCOMPARE(data.leftTitle, Dlg("dlgStatSum") + " (CZK)");
    QCOMPARE(data.bottomTitle, Dlg("dlgStatExpenditureCtg"));
    QCOMPARE(Texts(data.points), QStringLiteral("Aa tyres=300.0000; Zz oil=120.5000"));
    data = vehicle(6);
    // Chart 6 adds the fuel cost as its own slice after the categories: 3250 from
    // threeRefuellings.
    QCOMPARE(Texts(data.points),
             QStringLiteral("Aa tyres=300.0000; Zz oil=120.5000; %1=3250.0000").arg(Dlg("dlgStatFuel")));
    // Chart 10 groups incomes by their own categories; the uncategorised and foreign 999 rows are
    // expenditures and do not appear.
    data = vehicle(10);
    QCOMPARE(Texts(data.points), QStringLiteral("Rent \"x\"=70.0000"));
    QCOMPARE(data.bottomTitle, Dlg("dlgStatExpenditureCtg"));
}

void TestChartData::chartsWithoutRows_data()
{
    // Every listed chart draws only rows the setup never adds, except the fuel slice of chart 6.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("points");
    QTest::newRow("expenditures") << 5 << "";
    QTest::newRow("expenditures and fuel") << 6 << Dlg("dlgStatFuel") + "=3250.0000";
    QTest::newRow("incomes") << 10 << "";
    QTest::newRow("monthly expenditures") << 7 << "";
    QTest::newRow("monthly incomes") << 11 << "";
    QTest::newRow("monthly balance without fuel") << 13 << "";
    QTest::newRow("refuellings per driver") << 15 << "";
    QTest::newRow("trips per driver") << 16 << "";
    QTest::newRow("time per driver") << 18 << "";
}

// Refuellings in the range, but nothing of the chart's own: the chart is drawn with its titles and
// no points (the expenditures with fuel only its fuel slice), and warns of nothing.
void TestChartData::chartsWithoutRows()
{
    QFETCH(int, index);
    QFETCH(QString, points);
    threeRefuellings(m_car); // without a driver
    const ChartData data = vehicle(index);
    // Having refuellings in range is enough for a Drawn chart with both axis titles, even with no
    // points.
    QCOMPARE(data.outcome, ChartData::Outcome::Drawn);
    QCOMPARE(data.title, Dlg(VehicleChartKeys()[size_t(index)]));
    QVERIFY(!data.leftTitle.isEmpty());
    QVERIFY(!data.bottomTitle.isEmpty());
    QCOMPARE(Texts(data.points), points);
    QVERIFY(data.notices.empty());
}

void TestChartData::monthCharts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("leftKey");
    QTest::newRow("expenditures") << 7 << "3/2021=100.0000; 11/2021=10.0000"
                                  << "dlgStatSum";
    // Fuel by month: one refuelling of 10 l at 10 gives 100 in March.
    QTest::newRow("fuel") << 8 << "3/2021=100.0000"
                          << "dlgStatSum";
    // March holds fuel 100 and expenditure 100; expecting 200 shows equal sums from two tables are
    // both added rather than merged into one.
    QTest::newRow("expenditures and fuel") << 9 << "3/2021=200.0000; 11/2021=10.0000"
                                           << "dlgStatSum";
    QTest::newRow("incomes") << 11 << "3/2021=50.0000"
                             << "dlgStatSum";
    // Balance is income minus expenditure minus fuel: 50 - 100 - 100 = -150 in March, and -10 in
    // November.
    QTest::newRow("balance") << 12 << "3/2021=-150.0000; 11/2021=-10.0000"
                             << "dlgStatBalance";
    QTest::newRow("balance without fuel") << 13 << "3/2021=-50.0000; 11/2021=-10.0000"
                                          << "dlgStatBalance";
}

// Equal sums of two tables in one month both count; months follow in time, not as text.
void TestChartData::monthCharts()
{
    QFETCH(int, index);
    QFETCH(QString, points);
    QFETCH(QString, leftKey);
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 1), 1000, 10, 10});
    AddAmount(QStringLiteral("vydaje"), m_car, 100, QDate(2021, 3, 20));
    AddAmount(QStringLiteral("vydaje"), m_car, 10, QDate(2021, 11, 20));
    AddAmount(QStringLiteral("prijmy"), m_car, 50, QDate(2021, 3, 21));
    const ChartData data = vehicle(index);
    // November (11/2021) following March (3/2021) shows the months are sorted by date; as text
    // "11/2021" would come first.
    QCOMPARE(data.kind, ChartKind::Bar);
    QVERIFY(!data.hideLegend);
    QCOMPARE(data.bottomTitle, Dlg("dlgStatMonth"));
    // Dlg takes a C string, so the key from the data row is converted to Latin-1 first.
    QCOMPARE(data.leftTitle, Dlg(leftKey.toLatin1().constData()) + " (CZK)");
    QCOMPARE(Texts(data.points), points);
}

void TestChartData::driverCharts_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("points");
    // Both drivers are named Jan Novak; in each row the first value is the first driver's and the
    // second the other's.
    QTest::newRow("refuellings") << 0 << 15 << "Jan Novak=1.0000; Jan Novak=2.0000";
    QTest::newRow("trips") << 0 << 16 << "Jan Novak=2.0000; Jan Novak=1.0000";
    // The first driver's trips: 900 to 1000 and 1000 to 1050 give 150 km; the second's 1050 to
    // 1060 gives 10.
    QTest::newRow("distance") << 0 << 17 << "Jan Novak=150.0000; Jan Novak=10.0000";
    // In miles: 150 * 0.6213711922 gives 93.2057 and 10 gives 6.2137.
    QTest::newRow("distance in miles") << 1 << 17
                                       << QStringLiteral("Jan Novak=%1; Jan Novak=%2")
                                              .arg(150 * 0.6213711922, 0, 'f', 4)
                                              .arg(10 * 0.6213711922, 0, 'f', 4);
    // Time is in days: the first driver has 12 + 24 = 36 hours, that is 1.5, and the second 12
    // hours, 0.5.
    QTest::newRow("time") << 0 << 18 << "Jan Novak=1.5000; Jan Novak=0.5000";
}

void TestChartData::driverCharts()
{
    QFETCH(int, units);
    QFETCH(int, index);
    QFETCH(QString, points);
    // Two drivers of one name keep their own bars.
    const int first = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
    const int second = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
    const int other = Fixture::AddVehicle(QStringLiteral("Other"));
    // The seventh field is the driver; the refuelling and trip without one add no bar.
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 1), 1000, 10, 10, QStringLiteral("p"), {}, first});
    Fixture::AddRefuelling(m_car, {QDate(2021, 4, 1), 1100, 10, 10, QStringLiteral("p"), {}, second});
    Fixture::AddRefuelling(m_car, {QDate(2021, 5, 1), 1200, 10, 10, QStringLiteral("p"), {}, second});
    Fixture::AddRefuelling(m_car, {QDate(2021, 6, 1), 1300, 10, 10}); // no driver
    // Entering the range counts; 12 hours are half a day.
    Fixture::AddTrip(m_car, {At(2020, 12, 31, 20), 900, 1000, At(2021, 1, 1, 8), {}, {}, {}, first});
    Fixture::AddTrip(m_car, {At(2021, 2, 1, 0), 1000, 1050, At(2021, 2, 2, 0), {}, {}, {}, first});
    Fixture::AddTrip(m_car, {At(2021, 3, 1, 0), 1050, 1060, At(2021, 3, 1, 12), {}, {}, {}, second});
    Fixture::AddTrip(m_car, {At(2021, 3, 2), 1060, 1070, {}, {}, {}, {}, {}});  // no driver
    Fixture::AddTrip(m_car, {At(2020, 3, 2), 500, 600, {}, {}, {}, {}, first}); // outside
    Fixture::AddTrip(other, {At(2021, 3, 2), 100, 900, {}, {}, {}, {}, first}); // another vehicle
    SetDisplayUnits(units);
    const ChartData data = vehicle(index);
    SetDisplayUnits(0);
    QCOMPARE(data.kind, ChartKind::Bar);
    QVERIFY(data.hideLegend);
    QCOMPARE(data.bottomTitle, Dlg("dlgStatDriver"));
    QCOMPARE(Texts(data.points), points);
    // counts is set only for the charts that count refuellings and trips.
    QCOMPARE(data.counts, index == 15 || index == 16);
}

void TestChartData::separatorsLeaveTheChart()
{
    threeRefuellings(m_car);
    // Indices 4 and 14, and -1 and 19 outside the indices used elsewhere, leave the chart
    // Unchanged and report nothing.
    for (int index : {4, 14, -1, 19}) {
        const ChartData data = vehicle(index);
        QCOMPARE(data.outcome, ChartData::Outcome::Unchanged);
        QVERIFY(data.notices.empty());
    }
    bool shown = true;
    // Comparison index 3 is likewise left Unchanged.
    QCOMPARE(ChartDataBuilder(Database::main()).vehicleComparison(3, kFrom, kTo).outcome,
             ChartData::Outcome::Unchanged);
    // The notice of a vehicle without a tank volume comes once per opening.
    const int tankless = Fixture::AddVehicle(QStringLiteral("Tankless"), 0);
    Fixture::AddRefuelling(tankless, {QDate(2021, 3, 1), 1000, 40});
    // With shown false the builder gives the tank notice and sets shown, so the second call
    // through the same builder reports nothing.
    shown = false;
    ChartDataBuilder builder(Database::main());
    const std::vector<Notice> tankNotice{{Notice::Info, Dlg("NoVehicleTank")}};
    QCOMPARE(builder.vehicleChart({3, tankless, kFrom, kTo, {}, {}, true}, shown).notices, tankNotice);
    QVERIFY(shown);
    QVERIFY(builder.vehicleChart({3, tankless, kFrom, kTo, {}, {}, true}, shown).notices.empty());
}

void TestChartData::vehicleComparison_data()
{
    // As in lineCharts, units apply only to the build; index picks the comparison chart.
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("leftTitle");
    // Octavia: 3 refuellings (1000/1500/2000 km, 40/30/35 l), a trip arriving at 2300; Single: one
    // refuelling and a trip after it; Lone: one refuelling; Spender: expenditures and incomes only.
    QTest::newRow("consumption") << 0 << 0 << "Octavia [1A1]=7.0000"
                                 << Dlg("dlgStatConsumption") + " (l/100 km)";
    QTest::newRow("consumption in US MPG")
        << 2 << 0 << QStringLiteral("Octavia [1A1]=%1").arg(235.21458 / 7, 0, 'f', 4)
        << Dlg("dlgStatConsumption") + " (MPG (US))";
    // Octavia runs from 1000 to the trip's end at 2300, giving 1300; Single from 500 to 580, since
    // its 2022 trip is out of range; Lone's single reading gives 0. Spender, with no readings, has
    // no bar.
    QTest::newRow("distance") << 0 << 1 << "Lone [3C3]=0.0000; Octavia [1A1]=1300.0000; Single [2B2]=80.0000"
                              << Dlg("dlgStatDistance") + " (km)";
    QTest::newRow("volume") << 0 << 2 << "Lone [3C3]=5.0000; Octavia [1A1]=105.0000; Single [2B2]=10.0000"
                            << Dlg("dlgStatFuelVolume") + " (l)";
    QTest::newRow("expenditures") << 0 << 4 << "Octavia [1A1]=100.0000; Spender [4D4]=40.0000"
                                  << Dlg("dlgStatSum") + " (CZK)";
    // Octavia's twelfth refuelling field, 30, 30 and 40, gives its fuel cost of 100, while Lone's
    // 5 l at 10 gives 50; Spender has no refuellings and no bar.
    QTest::newRow("fuel costs") << 0 << 5
                                << "Lone [3C3]=50.0000; Octavia [1A1]=100.0000; Single [2B2]=100.0000"
                                << Dlg("dlgStatSum") + " (CZK)";
    QTest::newRow("fuel and expenditures")
        << 0 << 6
        << "Lone [3C3]=50.0000; Octavia [1A1]=200.0000; Single [2B2]=100.0000; Spender [4D4]=40.0000"
        << Dlg("dlgStatSum") + " (CZK)";
    // Spender's 999 income in 2022 is outside the range, leaving 70.
    QTest::newRow("incomes") << 0 << 8 << "Octavia [1A1]=50.0000; Spender [4D4]=70.0000"
                             << Dlg("dlgStatSum") + " (CZK)";
    // Balance is income minus fuel minus expenditure: Octavia 50 - 100 - 100 = -150, Spender 70 -
    // 40 = 30.
    QTest::newRow("balance")
        << 0 << 9
        << "Lone [3C3]=-50.0000; Octavia [1A1]=-150.0000; Single [2B2]=-100.0000; Spender [4D4]=30.0000"
        << Dlg("dlgStatBalance") + " (CZK)";
    // In units 2 the sums stay in CZK and keep their values.
    QTest::newRow("money never converted")
        << 2 << 5 << "Lone [3C3]=50.0000; Octavia [1A1]=100.0000; Single [2B2]=100.0000"
        << Dlg("dlgStatSum") + " (CZK)";
}

void TestChartData::vehicleComparison()
{
    QFETCH(int, units);
    QFETCH(int, index);
    QFETCH(QString, points);
    QFETCH(QString, leftTitle);
    Exec(Database::main(), QStringLiteral("UPDATE auta SET nazev='Octavia' WHERE id=?"), {m_car});
    Fixture::AddRefuelling(m_car,
                           {QDate(2021, 3, 1), 1000, 40, 1, QStringLiteral("p"), {}, {}, {}, {}, {}, {}, 30});
    Fixture::AddRefuelling(
        m_car, {QDate(2021, 3, 15), 1500, 30, 1, QStringLiteral("n"), {}, {}, {}, {}, {}, {}, 30});
    Fixture::AddRefuelling(
        m_car, {QDate(2021, 3, 20), 2000, 35, 1, QStringLiteral("p"), {}, {}, {}, {}, {}, {}, 40});
    Fixture::AddTrip(m_car, At(2021, 3, 25), 2000, 2300);
    AddAmount(QStringLiteral("vydaje"), m_car, 100, QDate(2021, 3, 5));
    AddAmount(QStringLiteral("prijmy"), m_car, 50, QDate(2021, 3, 5));
    const int single = Fixture::AddVehicle(QStringLiteral("Single"), 50, {}, QStringLiteral("2B2"));
    Fixture::AddRefuelling(single, {QDate(2021, 4, 1), 500, 10, 10});
    Fixture::AddTrip(single, At(2021, 4, 2), 500, 580);
    Fixture::AddTrip(single, At(2022, 4, 2), 580, 900); // outside
    const int lone = Fixture::AddVehicle(QStringLiteral("Lone"), 50, {}, QStringLiteral("3C3"));
    Fixture::AddRefuelling(lone, {QDate(2021, 4, 1), 500, 5, 10});
    const int spender = Fixture::AddVehicle(QStringLiteral("Spender"), 50, {}, QStringLiteral("4D4"));
    AddAmount(QStringLiteral("vydaje"), spender, 40, QDate(2021, 6, 5));
    AddAmount(QStringLiteral("prijmy"), spender, 70, QDate(2021, 6, 5));
    AddAmount(QStringLiteral("prijmy"), spender, 999, QDate(2022, 6, 5)); // outside
    SetDisplayUnits(units);
    // Every vehicle comparison covers all vehicles; the bars come sorted by label.
    const ChartData data = ChartDataBuilder(Database::main()).vehicleComparison(index, kFrom, kTo);
    SetDisplayUnits(0);
    QCOMPARE(data.outcome, ChartData::Outcome::Drawn);
    QCOMPARE(data.kind, ChartKind::Bar);
    QVERIFY(data.marksEnabled);
    QCOMPARE(data.title, Dlg(VehicleComparisonKeys()[size_t(index)]));
    QCOMPARE(data.bottomTitle, Dlg("dlgStatVehicle"));
    QCOMPARE(data.leftTitle, leftTitle);
    QCOMPARE(Texts(data.points), points);
    QVERIFY(data.notices.empty());
}

void TestChartData::comparisonOdometerChange()
{
    // The replacement (old 5000, new 100) lies between the first and the last refuelling; a range
    // wholly after it carries no jump.
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 1), 4000, 40});
    Fixture::AddRefuelling(m_car, {QDate(2021, 5, 1), 600, 30});
    Fixture::AddRefuelling(m_car, {QDate(2021, 7, 1), 1600, 30});
    Fixture::AddOdometerChange(m_car, QDate(2021, 4, 1), 5000, 100);
    ChartDataBuilder builder(Database::main());
    // 4000 -> 5000, then 100 -> 600 -> 1600: 2500 km.
    QCOMPARE(Texts(builder.vehicleComparison(1, kFrom, kTo).points),
             QStringLiteral("Octavia [1A1]=2500.0000"));
    // The consumption over the same 2500 km is 2.8.
    QCOMPARE(Texts(builder.vehicleComparison(0, kFrom, kTo).points), QStringLiteral("Octavia [1A1]=2.8000"));
    // From 4/15 only the readings 600 and 1600 remain, so 1000 km and no odometer jump.
    QCOMPARE(Texts(builder.vehicleComparison(1, QDate(2021, 4, 15), kTo).points),
             QStringLiteral("Octavia [1A1]=1000.0000"));
}

void TestChartData::repairsIgnoreTheRange()
{
    // One expenditure lies years before the range; both are linked to repairs.
    const int a = AddAmount(QStringLiteral("vydaje"), m_car, 100, QDate(2019, 3, 5));
    const int b = AddAmount(QStringLiteral("vydaje"), m_car, 30, QDate(2021, 3, 5));
    // The null second link is skipped; a and b count, and b again through the next repair: 100 +
    // 30 + 30 = 160.
    AddRepair(m_car, {a, QVariant(), b});
    AddRepair(m_car, {b}); // linked twice, counted twice
    ChartDataBuilder builder(Database::main());
    const QString expected = QStringLiteral("Octavia [1A1]=160.0000");
    QCOMPARE(Texts(builder.vehicleComparison(7, kFrom, kTo).points), expected);
    // A range years later gives the same sum, so repair costs do not depend on the dates.
    QCOMPARE(Texts(builder.vehicleComparison(7, QDate(2030, 1, 1), QDate(2030, 2, 1)).points), expected);
}

void TestChartData::driverComparison_data()
{
    // picked passes one driver to the comparison, which then gives that driver's bars per vehicle;
    // otherwise there is one bar per driver, sorted by name.
    QTest::addColumn<bool>("picked");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("points");
    // Jan refuelled once in each vehicle, so 2; Eva once.
    QTest::newRow("refuellings") << false << 0 << "Eva Mala=1.0000; Jan Novak=2.0000";
    // Jan's trip that began on 12/31/2020 is left out here, unlike in driverCharts, so each driver
    // has one trip.
    QTest::newRow("trips") << false << 1 << "Eva Mala=1.0000; Jan Novak=1.0000";
    QTest::newRow("distance") << false << 2 << "Eva Mala=7.0000; Jan Novak=50.0000";
    // Jan's trip lasts 24 hours (1.0 day) and Eva's 12 (0.5), with 50 and 7 km.
    QTest::newRow("time") << false << 3 << "Eva Mala=0.5000; Jan Novak=1.0000";
    QTest::newRow("picked: refuellings") << true << 0 << "Octavia [1A1]=1.0000; Other [9Z9]=1.0000";
    // Jan's only trip in range is with Octavia; the one in Other began before the range.
    QTest::newRow("picked: trips") << true << 1 << "Octavia [1A1]=1.0000";
}

void TestChartData::driverComparison()
{
    QFETCH(bool, picked);
    QFETCH(int, index);
    QFETCH(QString, points);
    const int jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
    const int eva = Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Mala"));
    const int other = Fixture::AddVehicle(QStringLiteral("Other"), 50, {}, QStringLiteral("9Z9"));
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 1), 1000, 10, 10, QStringLiteral("p"), {}, jan});
    Fixture::AddRefuelling(other, {QDate(2021, 3, 1), 1000, 10, 10, QStringLiteral("p"), {}, jan});
    Fixture::AddRefuelling(m_car, {QDate(2021, 4, 1), 1100, 10, 10, QStringLiteral("p"), {}, eva});
    Fixture::AddRefuelling(m_car, {QDate(2021, 4, 2), 1200, 10, 10}); // no driver
    Fixture::AddTrip(m_car, {At(2021, 2, 1, 0), 1000, 1050, At(2021, 2, 2, 0), {}, {}, {}, jan});
    // Begun before the range: not counted here.
    Fixture::AddTrip(other, {At(2020, 12, 31, 20), 900, 1000, At(2021, 1, 1, 8), {}, {}, {}, jan});
    Fixture::AddTrip(m_car, {At(2021, 3, 1, 0), 1050, 1057, At(2021, 3, 1, 12), {}, {}, {}, eva});
    const ChartData data =
        ChartDataBuilder(Database::main())
            .driverComparison(index, kFrom, kTo, picked ? std::optional<int>(jan) : std::nullopt);
    QCOMPARE(data.kind, ChartKind::Bar);
    QCOMPARE(data.title, Dlg(DriverComparisonKeys()[size_t(index)]));
    QCOMPARE(data.bottomTitle, Dlg(picked ? "dlgStatVehicle" : "dlgStatDriver"));
    QCOMPARE(Texts(data.points), points);
    // Numbers of refuellings and trips get whole steps on their axis.
    QCOMPARE(data.counts, index <= 1);
}

void TestChartData::failureIsReported()
{
    threeRefuellings(m_car);
    // Chart 7 reads the repairs, so without opravy the read fails; the later ClearTables ignores
    // the missing table.
    Exec(Database::main(), QStringLiteral("DROP TABLE opravy"));
    const ChartData data = ChartDataBuilder(Database::main()).vehicleComparison(7, kFrom, kTo);
    QCOMPARE(data.notices.size(), size_t(1));
    QCOMPARE(data.notices[0].kind, Notice::Error);
    QVERIFY(
        data.notices[0].text.startsWith(Preloz(QStringLiteral("Dialogs"), QStringLiteral("CantObtainData"))));
    // After the failure no transaction stays open, and the next read, of the volumes, still
    // succeeds.
    QVERIFY(!Database::main().inTransaction());
    // The database still works.
    QCOMPARE(Texts(vehicle(3).points),
             QStringLiteral("3/1/2021=40.0000; 3/15/2021=30.0000; 4/2/2021=35.0000"));
}

// The one read of the range's refuellings carries the line charts' count and points: its failure
// is reported as the range's and leaves the chart empty. Drops a table: keep it last.
void TestChartData::failedReadOfTheRefuellings()
{
    threeRefuellings(m_car);
    Exec(Database::main(), QStringLiteral("DROP TABLE tankovani"));
    // Consumption is drawn from the refuellings, so the failed read clears the chart and drops its
    // title.
    const ChartData data = vehicle(0);
    QCOMPARE(data.outcome, ChartData::Outcome::Cleared);
    QVERIFY(data.points.empty());
    QVERIFY(data.title.isEmpty());
    QCOMPARE(data.notices.size(), size_t(1));
    QCOMPARE(data.notices[0].kind, Notice::Error);
    QVERIFY2(data.notices[0].text.startsWith(Dlg("CantObtainData")), qPrintable(data.notices[0].text));
    QVERIFY(!Database::main().inTransaction());
}

// Runs the class with a console application and no GUI; the moc file below is needed because the
// Q_OBJECT class is declared in this source.
QTEST_GUILESS_MAIN(TestChartData)
#include "test_chart_data.moc"
