// Every figure the statistics show, on a generated log of 10,000 refuellings, against a golden
// file: the vehicle statistics over the whole log, a range and a fuel, the overall statistics of
// two vehicles, the line charts with and without a fuel and a station, and the vehicle
// comparisons of consumption and distance. Each row, brief report line, notice and chart point
// must come out as the file holds it, to the last digit. On a difference the fresh output is
// written beside the test program for a diff.
#include <QFile>
#include <QtTest>

#include "StatsFixtures.h"
#include "statistics/ChartData.h"
#include "statistics/OverallStatsBuilder.h"
#include "statistics/VehicleStatsBuilder.h"

using namespace Statistics;

namespace
{

// Plays the role of "today" for the statistics and the due dates of the inspections.
const QDate kToday(2024, 3, 15);
// kEver and kNever lie outside every logged date, so a range from one to the other covers the
// whole log.
const QDate kEver(1990, 1, 1);
const QDate kNever(2100, 12, 31);

struct Ids {
    int logged = 0; // the vehicle of the long log
    int second = 0;
    QString fuel1, fuel2, station1;
};

// The long log: volumes and prices with many equal values (so the earliest of equal largest or
// smallest must be found), two refuellings on some days, equal and falling readings, an odometer
// replacement at row 6000, full, partial, unmarked and 'a' rows, every kind of driving and none,
// fuels, stations and drivers on some rows; then its trips, expenditures and incomes.
void AddLog(int car, int rows, const QVariantList& codes)
{
    Database& db = Database::main();
    Exec(db,
         QStringLiteral(
             "EXECUTE BLOCK (car INTEGER = ?, n INTEGER = ?, d1 INTEGER = ?, d2 INTEGER = ?, "
             "f1 INTEGER = ?, f2 INTEGER = ?, s1 INTEGER = ?, s2 INTEGER = ?) AS "
             "DECLARE i INTEGER = 0; DECLARE odo INTEGER = 5000; DECLARE d DATE; BEGIN "
             "WHILE (i < n) DO BEGIN "
             "d = DATEADD(i - MOD(i, 3) / 2 DAY TO DATE '2000-01-01'); "
             "IF (i = 6000) THEN BEGIN "
             "INSERT INTO vymena_tacho (id, aid, datum, tacho_stare, tacho_nove) VALUES "
             "(gen_id(gid_vymena_tacho, 1), :car, :d, :odo + 120, 300); odo = 380; END "
             "ELSE odo = odo + IIF(MOD(i, 97) = 0 AND MOD(i, 3) <> 2, 0, "
             "IIF(MOD(i, 389) = 0, -3000, 150 + MOD(i * 37, 611))); "
             "INSERT INTO tankovani (id, aid, datum, tachometr, litru, cena_za_l, celkova_cena, plna, "
             "misto_jizdy, phm, pumpa, rid, poznamky) VALUES (gen_id(gid_tankovani, 1), :car, :d, :odo, "
             "(1000 + MOD(:i * 7919, 997)) * 0.01, (25000 + MOD(:i * 104729, 499) * 17) * 0.001, "
             "(20000 + MOD(:i * 1299709, 79999)) * 0.01, DECODE(MOD(:i, 7), 0, 'n', 1, 'a', 2, NULL, 'p'), "
             "IIF(MOD(:i, 11) = 0, NULL, MOD(:i, 4)), DECODE(MOD(:i, 5), 0, NULL, 2, :f2, :f1), "
             "DECODE(MOD(:i, 4), 0, NULL, 1, :s1, :s2), DECODE(MOD(:i, 5), 0, :d1, 3, :d2, 4, :d1, NULL), "
             "'row ' || :i); "
             "i = i + 1; END END"),
         QVariantList{car, rows} + codes);
    // A second block adds rows/2 trips and as many expenditures, with an income on every even i.
    // It takes only the first two codes, d1 and d2, because those are its only parameters after
    // car and n.
    Exec(
        db,
        QStringLiteral(
            "EXECUTE BLOCK (car INTEGER = ?, n INTEGER = ?, d1 INTEGER = ?, d2 INTEGER = ?) AS "
            "DECLARE i INTEGER = 0; BEGIN WHILE (i < n) DO BEGIN "
            "INSERT INTO jizdy (id, aid, rid, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil) "
            "VALUES (gen_id(gid_jizdy, 1), :car, DECODE(MOD(:i, 3), 0, :d1, 1, :d2, NULL), "
            "DATEADD(:i * 60 + 7 HOUR TO TIMESTAMP '2000-01-01 00:00:00'), "
            "DATEADD(:i * 60 + 10 + MOD(:i, 5) * 5 HOUR TO TIMESTAMP '2000-01-01 00:00:00'), "
            "5000 + :i * 900, 5100 + :i * 900 + MOD(:i * 13, 300)); "
            "INSERT INTO vydaje (id, aid, cena, datum) VALUES (gen_id(gid_vydaje, 1), :car, "
            "(1000 + MOD(:i * 7717, 90000)) * 0.01, DATEADD(:i * 2 DAY TO DATE '2000-01-03')); "
            "IF (MOD(:i, 2) = 0) THEN INSERT INTO prijmy (id, aid, cena, datum) VALUES "
            "(gen_id(gid_prijmy, 1), :car, (500 + MOD(:i * 3571, 40000)) * 0.01, "
            "DATEADD(:i * 2 DAY TO DATE '2000-01-04')); "
            "i = i + 1; END END"),
        QVariantList{car, rows / 2} + codes.mid(0, 2));
}

// A second, shorter log with a stored tank and reserve and no replacement.
void AddSecondLog(int car, int rows, const QVariantList& codes)
{
    // Row i is dated every third day from 2015-05-05, with readings rising 437 per row plus 0 to
    // 100 extra. A trip is added on every third row.
    Exec(Database::main(),
         QStringLiteral(
             "EXECUTE BLOCK (car INTEGER = ?, n INTEGER = ?, d1 INTEGER = ?, f1 INTEGER = ?) AS "
             "DECLARE i INTEGER = 0; BEGIN WHILE (i < n) DO BEGIN "
             "INSERT INTO tankovani (id, aid, datum, tachometr, litru, cena_za_l, celkova_cena, plna, "
             "misto_jizdy, phm, rid) VALUES (gen_id(gid_tankovani, 1), :car, "
             "DATEADD(:i * 3 DAY TO DATE '2015-05-05'), 120000 + :i * 437 + MOD(:i * 53, 101), "
             "(2000 + MOD(:i * 211, 3001)) * 0.01, (30000 + MOD(:i * 97, 9000)) * 0.001, "
             "(30000 + MOD(:i * 7411, 50000)) * 0.01, IIF(MOD(:i, 4) = 1, 'n', 'p'), MOD(:i, 4), "
             "IIF(MOD(:i, 3) = 0, :f1, NULL), IIF(MOD(:i, 2) = 0, :d1, NULL)); "
             "IF (MOD(:i, 3) = 0) THEN INSERT INTO jizdy (id, aid, rid, datum_odjezdu, datum_prijezdu, "
             "tachometr_start, tachometr_cil) VALUES (gen_id(gid_jizdy, 1), :car, :d1, "
             "DATEADD(:i * 72 + 30 HOUR TO TIMESTAMP '2015-05-05 00:00:00'), "
             "DATEADD(:i * 72 + 33 HOUR TO TIMESTAMP '2015-05-05 00:00:00'), "
             "120000 + :i * 437, 120250 + :i * 437); "
             "i = i + 1; END END"),
         QVariantList{car, rows} + codes);
}

// Inserts a single-column row and returns what InsertRow returns, used here as the new row's id.
int AddCode(const QString& table, const QString& column, const QString& text)
{
    return InsertRow(table, {column}, {text});
}

// Builds every record inside one transaction, committed only at the end.
Ids AddWorld()
{
    Ids ids;
    Database& db = Database::main();
    Transaction tx(db);
    const int type =
        AddCode(QStringLiteral("typy_vozidel"), QStringLiteral("typ_vozidla"), QStringLiteral("Van"));
    const int owner = AddCode(QStringLiteral("majitele"), QStringLiteral("majitel"), QStringLiteral("Firma"));
    const int fuel = AddCode(QStringLiteral("paliva"), QStringLiteral("palivo"), QStringLiteral("Diesel"));
    // The column names split on spaces and the values match by position, 14 of each. nadrz and
    // rezerva are stored as 0 for this vehicle.
    ids.logged = InsertRow(
        QStringLiteral("auta"),
        QStringLiteral(
            "nazev spz vyrobeno koupeno cena nadrz rezerva tachometr typ_vozidla motorizace palivo "
            "majitel spotreba vin")
            .split(QLatin1Char(' ')),
        {QStringLiteral("Transit"), QStringLiteral("1A2 3456"), 1999, QDate(2000, 1, 1), 412345, 0, 0, 4000,
         type, 2200, fuel, owner, QStringLiteral("5.5/7.2/"), QStringLiteral("WF0XXXTTGXAB12345")});
    ids.second = Fixture::AddVehicle(QStringLiteral("Fabia"), 55, 6.5, QStringLiteral("2B3 4567"));
    const int eva = Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Malá"));
    const int jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    ids.fuel1 = QStringLiteral("Nafta");
    ids.fuel2 = QStringLiteral("Natural 95");
    ids.station1 = QStringLiteral("Benzina Brno");
    const int f1 = Fixture::AddName(QStringLiteral("nazvy_paliv"), ids.fuel1);
    const int f2 = Fixture::AddName(QStringLiteral("nazvy_paliv"), ids.fuel2);
    const int s1 = Fixture::AddName(QStringLiteral("pumpy"), ids.station1);
    const int s2 = Fixture::AddName(QStringLiteral("pumpy"), QStringLiteral("OMV Praha"));
    // The codes follow the order of the block's parameters: d1, d2, f1, f2, s1, s2.
    AddLog(ids.logged, 10000, {eva, jan, f1, f2, s1, s2});
    AddSecondLog(ids.second, 701, {jan, f1});

    // Tyres of all three kinds (two changes on one day), inspections in each state, a repair
    // that links two expenditures, fidelity points of two programmes.
    const int tyres[][3] = {{2001, 4, 1},  {2001, 11, 1}, {2002, 4, 1},
                            {2009, 3, 15}, {2009, 3, 15}, {2020, 6, 1}};
    const int kinds[] = {1, 2, 1, 0, 2, 1};
    const int readings[] = {60000, 140000, 210000, 1700000, 1700400, 900000};
    for (int i = 0; i < 6; ++i)
        StatsFixture::AddTyreChange(ids.logged, QDate(tyres[i][0], tyres[i][1], tyres[i][2]), readings[i],
                                    kinds[i]);
    StatsFixture::AddTyreChange(ids.second, QDate(2016, 4, 1), 130000, 1);
    StatsFixture::AddInspection(ids.logged, QStringLiteral("STK"), kToday);
    StatsFixture::AddInspection(ids.logged, QStringLiteral("Emise"), kToday.addDays(30));
    StatsFixture::AddInspection(ids.logged, QStringLiteral("Servis"), kToday.addDays(200));
    StatsFixture::AddInspection(ids.logged, QStringLiteral("Skryta"), kToday, 0);
    // The first two expenditures by id; the repair row below links to both.
    const QList<QVariantMap> expenditures =
        Rows(db, QStringLiteral("SELECT FIRST 2 id FROM vydaje WHERE aid=? ORDER BY id"), {ids.logged});
    InsertRow(QStringLiteral("opravy"),
              {QStringLiteral("aid"), QStringLiteral("vid"), QStringLiteral("vid3")},
              {ids.logged, expenditures[0].value(QStringLiteral("ID")),
               expenditures[1].value(QStringLiteral("ID"))});
    Fixture::AddPoints(120, QStringLiteral("Shell"));
    Fixture::AddPoints(35, QStringLiteral("Shell"));
    Fixture::AddPoints(77, QStringLiteral("OMV"));
    tx.commit();
    return ids;
}

// Writes the kind as a word so the golden file reads clearly; an unlisted value gives an empty
// string.
QString KindName(RowKind kind)
{
    switch (kind) {
    case RowKind::Header:
        return QStringLiteral("header");
    case RowKind::Separator:
        return QStringLiteral("separator");
    case RowKind::Value:
        return QStringLiteral("value");
    case RowKind::Inspection:
        return QStringLiteral("inspection");
    }
    return {};
}

void WriteNotices(QStringList& out, const std::vector<Notice>& notices)
{
    // Notices are written as the kind's number followed by "|" and the text.
    for (const Notice& notice : notices)
        out << QStringLiteral("notice %1|%2").arg(int(notice.kind)).arg(notice.text);
}

void WriteRows(QStringList& out, const std::vector<StatRow>& rows)
{
    for (const StatRow& row : rows)
        out << QStringLiteral("row %1|%2|%3|%4").arg(KindName(row.kind), row.label, row.value, row.unit);
}

void WriteVehicle(QStringList& out, const QString& title, int vehicle, const QDate& from, const QDate& to,
                  const QString& fuel = {})
{
    VehicleStatsRequest request;
    request.vehicleId = vehicle;
    request.caption = QStringLiteral("Vehicle %1").arg(vehicle);
    request.from = from;
    request.to = to;
    request.fuelName = fuel;
    request.today = kToday;
    bool shown = false;
    const VehicleStats stats = VehicleStatsBuilder(Database::main()).build(request, shown);
    out << QStringLiteral("== vehicle statistics: ") + title;
    // "%.17g" prints a double with enough digits to round-trip, so a change in its last bit still
    // changes the line.
    out << QStringLiteral("outcome %1 built %2 distance %3")
               .arg(int(stats.outcome))
               .arg(stats.rowsBuilt)
               .arg(QString::asprintf("%.17g", stats.distance));
    WriteNotices(out, stats.notices);
    WriteRows(out, stats.rows);
    for (const QString& line : stats.brief)
        out << QStringLiteral("brief ") + line;
}

void WriteChart(QStringList& out, const QString& title, const ChartData& chart)
{
    out << QStringLiteral("== chart: ") + title;
    out << QStringLiteral("outcome %1 kind %2|%3|%4|%5")
               .arg(int(chart.outcome))
               .arg(int(chart.kind))
               .arg(chart.title, chart.leftTitle, chart.bottomTitle);
    WriteNotices(out, chart.notices);
    for (const ChartPoint& point : chart.points)
        out << QStringLiteral("point %1|%2").arg(point.label, QString::asprintf("%.17g", point.value));
}

// The order of the sections is the order of the golden file's lines; adding or moving one shifts
// every later line.
QStringList Figures(const Ids& ids)
{
    QStringList out;
    const QDate rangeFrom(2008, 3, 17); // spans the replacement of row 6000 (June 2016)
    const QDate rangeTo(2019, 8, 2);
    WriteVehicle(out, QStringLiteral("whole log"), ids.logged, kEver, kNever);
    WriteVehicle(out, QStringLiteral("a range"), ids.logged, rangeFrom, rangeTo);
    WriteVehicle(out, QStringLiteral("after the replacement"), ids.logged, QDate(2016, 7, 1),
                 QDate(2021, 2, 28));
    WriteVehicle(out, QStringLiteral("one fuel"), ids.logged, kEver, kNever, ids.fuel2);
    WriteVehicle(out, QStringLiteral("one fuel in a range"), ids.logged, rangeFrom, rangeTo, ids.fuel1);
    WriteVehicle(out, QStringLiteral("second vehicle"), ids.second, kEver, kNever);
    WriteVehicle(out, QStringLiteral("no refuelling"), ids.logged, QDate(1995, 1, 1), QDate(1999, 12, 31));

    // Overall statistics over the whole log, then over 2016 to 2018, years that both vehicles'
    // logs cover.
    for (const auto& [title, from, to] :
         {std::tuple{QStringLiteral("whole"), kEver, kNever},
          std::tuple{QStringLiteral("both vehicles' years"), QDate(2016, 1, 1), QDate(2018, 12, 31)}}) {
        bool shown = false;
        const OverallStats overall = BuildOverallStats(Database::main(), {from, to, kToday, false}, shown);
        out << QStringLiteral("== overall statistics: ") + title;
        out << QStringLiteral("complete %1").arg(overall.complete);
        WriteNotices(out, overall.notices);
        WriteRows(out, overall.rows);
    }

    ChartDataBuilder charts(Database::main());
    // Each of the four chart indexes is run over the whole log, over the year of the replacement,
    // and with fuel1 and station1 as filters.
    for (int index = 0; index < 4; ++index) {
        bool shown = false;
        WriteChart(out, QStringLiteral("%1 whole log").arg(index),
                   charts.vehicleChart({index, ids.logged, kEver, kNever, {}, {}, true}, shown));
        WriteChart(out, QStringLiteral("%1 the replacement's year").arg(index),
                   charts.vehicleChart(
                       {index, ids.logged, QDate(2016, 1, 1), QDate(2016, 12, 31), {}, {}, true}, shown));
        WriteChart(
            out, QStringLiteral("%1 fuel and station").arg(index),
            charts.vehicleChart({index, ids.logged, kEver, kNever, ids.fuel1, ids.station1, true}, shown));
    }
    // One flag serves the last vehicle chart, whose range has no refuelling.
    bool shown = false;
    WriteChart(
        out, QStringLiteral("0 no refuelling"),
        charts.vehicleChart({0, ids.logged, QDate(1995, 1, 1), QDate(1999, 12, 31), {}, {}, true}, shown));
    // Each of the two comparison indexes is run over the same three ranges.
    for (int index = 0; index < 2; ++index) {
        WriteChart(out, QStringLiteral("comparison %1 whole").arg(index),
                   charts.vehicleComparison(index, kEver, kNever));
        WriteChart(out, QStringLiteral("comparison %1 both vehicles' years").arg(index),
                   charts.vehicleComparison(index, QDate(2016, 1, 1), QDate(2018, 12, 31)));
        WriteChart(out, QStringLiteral("comparison %1 after the replacement").arg(index),
                   charts.vehicleComparison(index, QDate(2016, 7, 1), QDate(2021, 2, 28)));
    }
    return out;
}

} // namespace

class TestStatisticsFiguresGolden : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_world.open()); }
    void cleanupTestCase() { m_world.close(); }

    void sameFiguresAsTheGoldenFile();

private:
    StatsFixture::World m_world;
};

// Compares the fresh output with the golden file line by line and fails at the first difference.
void TestStatisticsFiguresGolden::sameFiguresAsTheGoldenFile()
{
    const Ids ids = AddWorld();
    const QStringList actual = Figures(ids);

    // Written next to the test binary, with the same line ends as the golden file, so it can be
    // compared with or copied over the golden file.
    const QString written = QCoreApplication::applicationDirPath() + QStringLiteral("/figures-actual.txt");
    const auto writeActual = [&] {
        QFile out(written);
        if (out.open(QIODevice::WriteOnly))
            out.write((actual.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    };
    QFile file(sourceDir() + QStringLiteral("/tests/fixtures/statistics/figures-golden.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        writeActual();
        QFAIL(qPrintable(QStringLiteral("no golden file; the output is in ") + written));
    }
    // The golden file ends in a newline, so the split leaves an empty last element.
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The bound uses expected.size() - 1 to skip that empty element. With three lines plus a
    // newline, there are 4 elements and 3 compared. A line missing on either side shows as
    // "<end>".
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size() - 1); ++i) {
        const QString got = i < actual.size() ? actual[i] : QStringLiteral("<end>");
        const QString want = i < expected.size() - 1 ? expected[i] : QStringLiteral("<end>");
        if (got != want) {
            writeActual();
            // Reports the 1-based line number along with both versions of the line.
            QFAIL(qPrintable(QStringLiteral("line %1 differs (the output is in %2):\n  got  %3\n  want %4")
                                 .arg(i + 1)
                                 .arg(written, got, want)));
        }
    }
}

// Runs without widgets, since only the builders and the database are used.
QTEST_GUILESS_MAIN(TestStatisticsFiguresGolden)
#include "test_statistics_figures_golden.moc"
