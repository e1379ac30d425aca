// The statistics of one vehicle with 25,000 refuellings, 50,000 trips and a few hundred
// expenditures, incomes, tyre changes and inspections: (a) the range statements alone on the engine
// (the count and distance, the statement itself read to the end, the four consumption averages),
// (b) VehicleStatsBuilder to all its rows, (c) the drivers' history into its list, against (d) its
// two statements alone. Prints the medians and the ratios (b)/(a) and (c)/(d); at full size a ratio
// above the target fails the run. On the same vehicle: the data of the consumption chart and of
// the monthly balance against their statements alone (at most 1.5 times), and the consumption
// chart drawn into a 1,000 x 700 image against a plain line of the same points (at most 2 times).
//
//     bench_statistics [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 2.0)
//
// --smallest: a tenth of the rows once, no target (a check that the benchmark works).

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

#include "BenchSupport.h"
#include "statistics/ChartData.h"
#include "statistics/OverallStatsBuilder.h"
#include "statistics/StatChart.h"
#include "statistics/StatsRange.h"
#include "statistics/VehicleStatsBuilder.h"
#include "store/Database.h"

namespace
{

const QDate kFrom(1990, 1, 1);
const QDate kTo(2100, 12, 31);

qint64 ReadToEnd(QSqlQuery query)
{
    qint64 rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

// Trips, expenditures, incomes, tyre changes and inspections of the vehicle, by the engine itself.
void AddNeighbours(Database& db, int vehicle, int trips, int others)
{
    Transaction tx(db);
    Exec(db,
         QStringLiteral(
             "EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN "
             "WHILE (i < n) DO BEGIN "
             "INSERT INTO jizdy (id, aid, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil) "
             "VALUES (gen_id(gid_jizdy, 1), :vehicle, DATEADD(:i * 12 HOUR TO TIMESTAMP '1990-01-01'), "
             "DATEADD(:i * 12 + 2 HOUR TO TIMESTAMP '1990-01-01'), 1000 + :i * 250, 1250 + :i * 250); "
             "i = i + 1; END END"),
         {vehicle, trips});
    Exec(db,
         QStringLiteral(
             "EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN "
             "WHILE (i < n) DO BEGIN "
             "INSERT INTO vydaje (id, aid, cena, datum) VALUES (gen_id(gid_vydaje, 1), :vehicle, "
             "100 + :i, DATEADD(:i * 30 DAY TO DATE '1990-01-01')); "
             "INSERT INTO prijmy (id, aid, cena, datum) VALUES (gen_id(gid_prijmy, 1), :vehicle, "
             "50 + :i, DATEADD(:i * 30 DAY TO DATE '1990-01-01')); "
             "INSERT INTO pneu (id, aid, datum, tachometr, typ_pneu) VALUES (gen_id(gid_pneu, 1), "
             ":vehicle, DATEADD(:i * 30 DAY TO DATE '1990-01-01'), 1000 + :i * 15000, MOD(:i, 3)); "
             "INSERT INTO prohlidky (id, aid, popis, datum, statistiky) VALUES (gen_id(gid_prohlidky, 1), "
             ":vehicle, 'inspection ' || :i, DATEADD(:i * 30 DAY TO DATE '1990-01-01'), MOD(:i, 2)); "
             "i = i + 1; END END"),
         {vehicle, others});
    tx.commit();
}

double Elapsed(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double RangeStatementsAlone(Database& db, int vehicle)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    const Statistics::RangeQuery range = Statistics::MakeRangeQuery({vehicle, kFrom, kTo, {}, {}});
    ReadToEnd(Exec(db,
                   QStringLiteral("SELECT COUNT(*), SUM(tachometr_rozdil), SUM(rozestup) FROM (") +
                       range.sql + QLatin1Char(')'),
                   range.values));
    ReadToEnd(Exec(db, range.sql, range.values));
    ReadToEnd(Exec(db,
                   QStringLiteral("SELECT AVG(spotreba) FROM (") + range.sql +
                       QStringLiteral(") WHERE spotreba > 0"),
                   range.values));
    for (int kind = 0; kind < 3; ++kind)
        ReadToEnd(Exec(db,
                       QStringLiteral("SELECT AVG(spotreba) FROM (") + range.sql +
                           QStringLiteral(") WHERE misto_jizdy=? AND spotreba > 0"),
                       QVariantList(range.values) << kind));
    tx.commit();
    return Elapsed(timer);
}

double WholeStatistics(Database& db, int vehicle, size_t& rows)
{
    QElapsedTimer timer;
    timer.start();
    Statistics::VehicleStatsRequest request;
    request.vehicleId = vehicle;
    request.caption = QStringLiteral("Bench");
    request.from = kFrom;
    request.to = kTo;
    request.today = QDate(2024, 1, 1);
    bool shown = true;
    const Statistics::VehicleStats stats = Statistics::VehicleStatsBuilder(db).build(request, shown);
    rows = stats.outcome == Statistics::VehicleStats::Outcome::Done ? stats.rows.size() : 0;
    return Elapsed(timer);
}

double HistoryStatementsAlone(Database& db, int vehicle)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    ReadToEnd(
        Exec(db,
             QStringLiteral("SELECT ridici.jmeno, ridici.prijmeni, datum FROM tankovani LEFT JOIN ridici ON "
                            "ridici.id=tankovani.rid WHERE aid=? AND datum >= ? AND datum <= ? "
                            "ORDER BY datum DESC, tachometr DESC"),
             {vehicle, kFrom, kTo}));
    const QDateTime start(kFrom, QTime(0, 0));
    const QDateTime end(kTo, QTime(23, 59, 59));
    ReadToEnd(
        Exec(db,
             QStringLiteral("SELECT ridici.jmeno, ridici.prijmeni, datum_odjezdu, datum_prijezdu FROM jizdy "
                            "LEFT JOIN ridici ON ridici.id=jizdy.rid WHERE aid=? AND datum_odjezdu BETWEEN ? "
                            "AND ? AND datum_prijezdu BETWEEN ? AND ? ORDER BY datum_prijezdu DESC"),
             {vehicle, start, end, start, end}));
    tx.commit();
    return Elapsed(timer);
}

double HistoryIntoList(Database& db, int vehicle, QTreeWidget& list)
{
    QElapsedTimer timer;
    timer.start();
    const Statistics::DriversHistory history = Statistics::BuildDriversHistory(db, vehicle, kFrom, kTo);
    list.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(history.rows.size()));
    for (const Statistics::StatRow& row : history.rows)
        items << new QTreeWidgetItem(QStringList{row.label, row.value});
    list.addTopLevelItems(items);
    return Elapsed(timer);
}

double ChartStatementsAlone(Database& db, int vehicle)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    const Statistics::RangeQuery range = Statistics::MakeRangeQuery({vehicle, kFrom, kTo, {}, {}});
    ReadToEnd(
        Exec(db, QStringLiteral("SELECT COUNT(*) FROM (") + range.sql + QLatin1Char(')'), range.values));
    ReadToEnd(Exec(db, range.sql, range.values));
    const QString month = QStringLiteral("SELECT EXTRACT(year FROM datum) AS rok, EXTRACT(month FROM datum) "
                                         "AS mesic, SUM(%1)%2 AS cena FROM %3 "
                                         "WHERE aid=? AND datum >= ? AND datum <= ? GROUP BY EXTRACT(year "
                                         "FROM datum), EXTRACT(month FROM datum)");
    const QVariantList values{vehicle, kFrom, kTo};
    ReadToEnd(Exec(db,
                   QStringLiteral("SELECT rok, mesic, SUM(cena) FROM (") + month.arg("cena", "", "prijmy") +
                       QStringLiteral(" UNION ALL ") + month.arg("cena", "*-1", "vydaje") +
                       QStringLiteral(" UNION ALL ") + month.arg("celkova_cena", "*-1", "tankovani") +
                       QStringLiteral(") GROUP BY rok, mesic ORDER BY rok, mesic"),
                   values + values + values));
    tx.commit();
    return Elapsed(timer);
}

double ChartDataOf(Database& db, int vehicle, Statistics::ChartData& consumption)
{
    QElapsedTimer timer;
    timer.start();
    bool shown = true;
    Statistics::ChartDataBuilder builder(db);
    consumption = builder.vehicleChart({0, vehicle, kFrom, kTo, {}, {}, true}, shown);
    builder.vehicleChart({12, vehicle, kFrom, kTo, {}, {}, true}, shown);
    return Elapsed(timer);
}

double DrawChart(Statistics::StatChart& chart, const Statistics::ChartData& data)
{
    QElapsedTimer timer;
    timer.start();
    chart.draw(data);
    const QImage image = chart.image();
    return image.isNull() ? -1 : Elapsed(timer);
}

double DrawPlainLine(QChartView& view, const Statistics::ChartData& data)
{
    QElapsedTimer timer;
    timer.start();
    auto* chart = new QChart;
    auto* line = new QLineSeries;
    QList<QPointF> points;
    for (size_t i = 0; i < data.points.size(); ++i)
        points << QPointF(double(i), data.points[i].value);
    line->replace(points);
    chart->addSeries(line);
    chart->createDefaultAxes();
    view.setChart(chart); // frees the chart before
    const QImage image = view.grab().toImage();
    return image.isNull() ? -1 : Elapsed(timer);
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.target = 2.0;
    defaults.fullSizes = {25000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    const int refuellings = options.smallest ? 2500 : 25000;
    const int runs = options.runCount();
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();
    int vehicle = 0;
    try {
        vehicle = Bench::AddVehicle(db, refuellings);
        AddNeighbours(db, vehicle, refuellings * 2, options.smallest ? 30 : 300);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot fill the vehicle: %s\n", e.what());
        return 2;
    }
    QTreeWidget list;
    list.setColumnCount(2);
    size_t rows = 0;
    if (!options.smallest) { // one untimed round each, so all start from the same warm cache
        RangeStatementsAlone(db, vehicle);
        WholeStatistics(db, vehicle, rows);
        HistoryStatementsAlone(db, vehicle);
        HistoryIntoList(db, vehicle, list);
    }
    QList<double> a, b, c, d;
    for (int r = 0; r < runs; ++r) {
        a << RangeStatementsAlone(db, vehicle);
        b << WholeStatistics(db, vehicle, rows);
        d << HistoryStatementsAlone(db, vehicle);
        c << HistoryIntoList(db, vehicle, list);
    }
    // The charts, on views of 1,000 x 700.
    QChartView chartView, plainView;
    for (QChartView* view : {&chartView, &plainView})
        view->resize(1000, 700);
    Statistics::StatChart chart(&chartView, QStringLiteral("Series1"), QStringLiteral("Series2"),
                                QStringLiteral("Series3"));
    Statistics::ChartData consumption;
    QList<double> e, f, g, h;
    ChartStatementsAlone(db, vehicle);
    ChartDataOf(db, vehicle, consumption);
    DrawChart(chart, consumption);
    DrawPlainLine(plainView, consumption);
    for (int r = 0; r < runs; ++r) {
        e << ChartStatementsAlone(db, vehicle);
        f << ChartDataOf(db, vehicle, consumption);
        g << DrawPlainLine(plainView, consumption);
        h << DrawChart(chart, consumption);
    }
    if (consumption.points.size() < size_t(refuellings / 2)) {
        std::fprintf(stderr, "the consumption chart has %zu points\n", consumption.points.size());
        return 1;
    }
    const double re = Bench::Median(f) / Bench::Median(e);
    const double rg = Bench::Median(h) / Bench::Median(g);
    if (rows == 0) {
        std::fprintf(stderr, "the statistics were not built\n");
        return 1;
    }
    if (list.topLevelItemCount() != 5 + refuellings * 3) {
        std::fprintf(stderr, "the history shows %d rows\n", list.topLevelItemCount());
        return 1;
    }
    const double ra = Bench::Median(b) / Bench::Median(a);
    const double rc = Bench::Median(c) / Bench::Median(d);
    std::printf("%12s %14s %14s %8s\n", "refuellings", "statements ms", "whole ms", "ratio");
    std::printf("%12s %14.1f %14.1f %8.2f   (statistics, %zu rows)\n",
                qPrintable(QString::number(refuellings)), Bench::Median(a), Bench::Median(b), ra, rows);
    std::printf("%12s %14.1f %14.1f %8.2f   (drivers' history)\n", "", Bench::Median(d), Bench::Median(c),
                rc);
    std::printf("%12s %14.1f %14.1f %8.2f   (data of charts 0 and 12)\n", "", Bench::Median(e),
                Bench::Median(f), re);
    std::printf("%12s %14.1f %14.1f %8.2f   (chart 0 drawn, against a plain line)\n", "", Bench::Median(g),
                Bench::Median(h), rg);
    if (!options.smallest && (re > 1.5 || rg > 2.0)) {
        std::printf("target missed: chart data above 1.5 or drawing above 2 times\n");
        return 1;
    }
    if (!options.smallest && (ra > options.target || rc > options.target)) {
        std::printf("target missed: more than %.2f times the statements\n", options.target);
        return 1;
    }
    return 0;
}
