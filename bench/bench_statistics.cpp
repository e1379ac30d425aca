// The statistics of one vehicle with 1,000, 10,000 and 100,000 refuellings (half as many trips,
// a fifth as many expenditures, a twentieth as many incomes, a tyre change and an inspection at
// every hundredth refuelling): VehicleStatsBuilder over the whole range against one plain ordered
// read of what the statistics need through the same driver (the refuellings with their drivers'
// names, the trips, the expenditures and incomes, every value fetched into plain structs); the
// two alternate. Per size: both medians, their ratio and the build's growth from the size
// before. On the vehicle of 10,000 refuellings: the drivers' history into its list against its two
// statements alone (at most 2 times), the data of the consumption chart and of the monthly
// balance against their statements alone (at most 1.5 times), and the consumption chart drawn
// into a 1,000 x 700 image against a plain line of the same points (at most 2 times). At full
// size the run fails when the statistics take more than the target times the plain read at any
// size or grow more than 11 times per tenfold size, or a part of the vehicle of 10,000 misses
// its target.
//
//     bench_statistics [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: 1,000 refuellings once, every part on them, no target (a check that the benchmark
// works).

#include <cstdio>
#include <vector>

#include <QApplication>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

#include "BenchSupport.h"
#include "ListRead.h"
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
constexpr double kGrowthTarget = 11;
constexpr double kHistoryTarget = 2.0;
constexpr int kPartsSize = 10000; // the vehicle of the history and chart parts

qint64 ReadToEnd(QSqlQuery query)
{
    qint64 rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

// A tyre change and an inspection at every hundredth refuelling of the vehicle, by the engine
// itself.
void AddNeighbours(Database& db, int vehicle)
{
    Transaction tx(db);
    Exec(db,
         QStringLiteral(
             "EXECUTE BLOCK (vehicle INTEGER = ?, every INTEGER = ?) AS DECLARE refuelled DATE; "
             "DECLARE km INTEGER; DECLARE i INTEGER = 0; BEGIN "
             "FOR SELECT datum, tachometr FROM tankovani WHERE aid = :vehicle AND "
             "MOD(tachometr - 1000, :every) = 0 INTO :refuelled, :km DO BEGIN "
             "INSERT INTO pneu (id, aid, datum, tachometr, typ_pneu) VALUES (gen_id(gid_pneu, 1), "
             ":vehicle, :refuelled, :km, MOD(:i, 3)); "
             "INSERT INTO prohlidky (id, aid, popis, datum, statistiky) VALUES (gen_id(gid_prohlidky, 1), "
             ":vehicle, 'inspection ' || :i, :refuelled, MOD(:i, 2)); "
             "i = i + 1; END END"),
         {vehicle, Bench::kKmBetweenRefuellings * 100});
    tx.commit();
}

// What the statistics read, as any reader would hold it.
struct RefuellingRow {
    Bench::ListRow values; // what the main list reads too, but the note
    int kindOfDriving = 0;
    int fuel = 0;
    int driver = 0;
};

struct TripRow {
    QDateTime departure;
    QDateTime arrival;
    int start = 0;
    int end = 0;
    int driver = 0;
};

struct MoneyRow {
    QDate date;
    double price = 0;
};

// The yardstick: one plain read of the vehicle's refuellings of the range in their order with
// their drivers' names, its trips and the expenditures and incomes of the range, every value
// fetched; in one transaction. False (having said why) unless it read all of `history`.
bool PlainRead(Database& db, int vehicle, const Bench::History& history)
{
    std::vector<RefuellingRow> refuellings;
    std::vector<TripRow> trips;
    std::vector<MoneyRow> expenditures, incomes;
    try {
        Transaction tx(db);
        QSqlQuery query = Exec(
            db,
            QStringLiteral("SELECT t.id, t.datum, t.tachometr, t.litru, t.cena_za_l, t.celkova_cena, t.plna, "
                           "t.misto_jizdy, t.phm, t.rid, r.jmeno, r.prijmeni FROM tankovani t "
                           "LEFT JOIN ridici r ON r.id=t.rid WHERE t.aid=? AND t.datum >= ? AND t.datum <= ? "
                           "ORDER BY t.datum, t.tachometr"),
            {vehicle, kFrom, kTo});
        while (query.next())
            refuellings.push_back({{query.value(0).toInt(), query.value(1).toDate(), query.value(2).toInt(),
                                    query.value(3).toDouble(), query.value(4).toDouble(),
                                    query.value(5).toDouble(), query.value(6).toString(), QString(),
                                    query.value(10).toString(), query.value(11).toString()},
                                   query.value(7).toInt(),
                                   query.value(8).toInt(),
                                   query.value(9).toInt()});
        query =
            Exec(db,
                 QStringLiteral("SELECT datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil, rid "
                                "FROM jizdy WHERE aid=?"),
                 {vehicle});
        while (query.next())
            trips.push_back({query.value(0).toDateTime(), query.value(1).toDateTime(), query.value(2).toInt(),
                             query.value(3).toInt(), query.value(4).toInt()});
        for (auto [table, rows] : {std::pair{"vydaje", &expenditures}, std::pair{"prijmy", &incomes}}) {
            query =
                Exec(db,
                     QStringLiteral("SELECT datum, cena FROM %1 WHERE aid=? AND datum >= ? AND datum <= ?")
                         .arg(QLatin1String(table)),
                     {vehicle, kFrom, kTo});
            while (query.next())
                rows->push_back({query.value(0).toDate(), query.value(1).toDouble()});
        }
        tx.commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the plain read failed: %s\n", e.what());
        return false;
    }
    if (refuellings.size() == size_t(history.refuellings) && trips.size() == size_t(history.trips) &&
        expenditures.size() == size_t(history.expenditures) && incomes.size() == size_t(history.incomes))
        return true;
    std::fprintf(stderr, "the plain read gave %zu refuellings, %zu trips, %zu expenditures, %zu incomes\n",
                 refuellings.size(), trips.size(), expenditures.size(), incomes.size());
    return false;
}

// The statistics of the whole range; false (having said why) unless they were built.
bool WholeStatistics(Database& db, int vehicle)
{
    Statistics::VehicleStatsRequest request;
    request.vehicleId = vehicle;
    request.caption = QStringLiteral("Bench");
    request.from = kFrom;
    request.to = kTo;
    request.today = QDate(2024, 1, 1);
    bool shown = true;
    const Statistics::VehicleStats stats = Statistics::VehicleStatsBuilder(db).build(request, shown);
    if (stats.outcome == Statistics::VehicleStats::Outcome::Done && !stats.rows.empty())
        return true;
    std::fprintf(stderr, "the statistics were not built (outcome %d, %zu rows)\n", int(stats.outcome),
                 stats.rows.size());
    return false;
}

// Runs `work`; false (having said why) when it throws.
template <typename Work> bool Guarded(const char* what, const Work& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s failed: %s\n", what, e.what());
        return false;
    }
}

bool HistoryStatementsAlone(Database& db, int vehicle)
{
    return Guarded("the history's statements", [&] {
        Transaction tx(db);
        ReadToEnd(Exec(
            db,
            QStringLiteral("SELECT ridici.jmeno, ridici.prijmeni, datum FROM tankovani LEFT JOIN ridici ON "
                           "ridici.id=tankovani.rid WHERE aid=? AND datum >= ? AND datum <= ? "
                           "ORDER BY datum DESC, tachometr DESC"),
            {vehicle, kFrom, kTo}));
        const QDateTime start(kFrom, QTime(0, 0));
        const QDateTime end(kTo, QTime(23, 59, 59));
        ReadToEnd(Exec(
            db,
            QStringLiteral("SELECT ridici.jmeno, ridici.prijmeni, datum_odjezdu, datum_prijezdu FROM jizdy "
                           "LEFT JOIN ridici ON ridici.id=jizdy.rid WHERE aid=? AND datum_odjezdu BETWEEN ? "
                           "AND ? AND datum_prijezdu BETWEEN ? AND ? ORDER BY datum_prijezdu DESC"),
            {vehicle, start, end, start, end}));
        tx.commit();
    });
}

bool HistoryIntoList(Database& db, int vehicle, QTreeWidget& list)
{
    const Statistics::DriversHistory history = Statistics::BuildDriversHistory(db, vehicle, kFrom, kTo);
    list.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(history.rows.size()));
    for (const Statistics::StatRow& row : history.rows)
        items << new QTreeWidgetItem(QStringList{row.label, row.value});
    list.addTopLevelItems(items);
    return true;
}

bool ChartStatementsAlone(Database& db, int vehicle)
{
    return Guarded("the charts' statements", [&] {
        Transaction tx(db);
        // The range's refuellings in one plain ordered read.
        ReadToEnd(
            Exec(db,
                 QStringLiteral("SELECT id, datum, tachometr, litru, cena_za_l, celkova_cena, plna, "
                                "misto_jizdy, phm, pumpa, rid, poznamky FROM tankovani "
                                "WHERE aid=? AND datum >= ? AND datum <= ? ORDER BY datum, tachometr, id"),
                 {vehicle, kFrom, kTo}));
        const QString month =
            QStringLiteral("SELECT EXTRACT(year FROM datum) AS rok, EXTRACT(month FROM datum) "
                           "AS mesic, SUM(%1)%2 AS cena FROM %3 "
                           "WHERE aid=? AND datum >= ? AND datum <= ? GROUP BY EXTRACT(year "
                           "FROM datum), EXTRACT(month FROM datum)");
        const QVariantList values{vehicle, kFrom, kTo};
        ReadToEnd(Exec(db,
                       QStringLiteral("SELECT rok, mesic, SUM(cena) FROM (") +
                           month.arg("cena", "", "prijmy") + QStringLiteral(" UNION ALL ") +
                           month.arg("cena", "*-1", "vydaje") + QStringLiteral(" UNION ALL ") +
                           month.arg("celkova_cena", "*-1", "tankovani") +
                           QStringLiteral(") GROUP BY rok, mesic ORDER BY rok, mesic"),
                       values + values + values));
        tx.commit();
    });
}

bool ChartDataOf(Database& db, int vehicle, Statistics::ChartData& consumption)
{
    bool shown = true;
    Statistics::ChartDataBuilder builder(db);
    consumption = builder.vehicleChart({0, vehicle, kFrom, kTo, {}, {}, true}, shown);
    builder.vehicleChart({12, vehicle, kFrom, kTo, {}, {}, true}, shown);
    return true;
}

bool DrawChart(Statistics::StatChart& chart, const Statistics::ChartData& data)
{
    chart.draw(data);
    if (!chart.image().isNull())
        return true;
    std::fprintf(stderr, "the chart drew no image\n");
    return false;
}

bool DrawPlainLine(QChartView& view, const Statistics::ChartData& data)
{
    auto* chart = new QChart;
    auto* line = new QLineSeries;
    QList<QPointF> points;
    for (size_t i = 0; i < data.points.size(); ++i)
        points << QPointF(double(i), data.points[i].value);
    line->replace(points);
    chart->addSeries(line);
    chart->createDefaultAxes();
    view.setChart(chart); // frees the chart before
    if (!view.grab().toImage().isNull())
        return true;
    std::fprintf(stderr, "the plain line drew no image\n");
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    const Bench::Options options = Bench::ReadOptions(app.arguments());
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();

    // The vehicle statistics at each size.
    bool missed = false;
    double previous = 0;
    int partsVehicle = 0;
    Bench::History partsHistory;
    std::printf("%12s %12s %14s %8s %8s\n", "refuellings", "plain ms", "statistics ms", "ratio", "growth");
    for (int size : options.sizes()) {
        const Bench::History history = Bench::LargeHistory(QStringLiteral("Bench %1").arg(size), size);
        int vehicle = 0;
        try {
            vehicle = Bench::AddVehicleHistory(db, history);
            AddNeighbours(db, vehicle);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the vehicle: %s\n", e.what());
            return 2;
        }
        if (size == kPartsSize || options.smallest) {
            partsVehicle = vehicle;
            partsHistory = history;
        }
        Bench::PairTimes times;
        if (!Bench::TimePair(
                options, [&] { return PlainRead(db, vehicle, history); },
                [&] { return WholeStatistics(db, vehicle); }, times))
            return 1;
        const double ratio = times.candidate / times.reference;
        const double growth = previous > 0 ? times.candidate / previous : 0;
        std::printf("%12d %12.1f %14.1f %8.2f %8s\n", size, times.reference, times.candidate, ratio,
                    growth > 0 ? qPrintable(QString::number(growth, 'f', 2)) : "-");
        if (ratio > options.target || growth > kGrowthTarget)
            missed = true;
        previous = times.candidate;
    }
    if (partsVehicle == 0) {
        std::fprintf(stderr, "no vehicle of %d refuellings for the history and the charts\n", kPartsSize);
        return 2;
    }

    // The drivers' history and the charts, on the vehicle of kPartsSize.
    QTreeWidget list;
    list.setColumnCount(2);
    Bench::PairTimes history;
    if (!Bench::TimePair(
            options, [&] { return HistoryStatementsAlone(db, partsVehicle); },
            [&] { return HistoryIntoList(db, partsVehicle, list); }, history))
        return 1;
    if (list.topLevelItemCount() != 5 + partsHistory.refuellings + partsHistory.trips) {
        std::fprintf(stderr, "the history shows %d rows\n", list.topLevelItemCount());
        return 1;
    }
    // The charts, on views of 1,000 x 700.
    QChartView chartView, plainView;
    for (QChartView* view : {&chartView, &plainView})
        view->resize(1000, 700);
    Statistics::StatChart chart(&chartView, QStringLiteral("Series1"), QStringLiteral("Series2"),
                                QStringLiteral("Series3"));
    Statistics::ChartData consumption;
    Bench::PairTimes data, drawing;
    if (!Bench::TimePair(
            options, [&] { return ChartStatementsAlone(db, partsVehicle); },
            [&] { return ChartDataOf(db, partsVehicle, consumption); }, data) ||
        !Bench::TimePair(
            options, [&] { return DrawPlainLine(plainView, consumption); },
            [&] { return DrawChart(chart, consumption); }, drawing))
        return 1;
    if (consumption.points.size() < size_t(partsHistory.refuellings / 2)) {
        std::fprintf(stderr, "the consumption chart has %zu points\n", consumption.points.size());
        return 1;
    }
    const double rh = history.candidate / history.reference;
    const double rd = data.candidate / data.reference;
    const double rg = drawing.candidate / drawing.reference;
    std::printf("\nOn the vehicle of %d refuellings:\n", partsHistory.refuellings);
    std::printf("%12s %14s %14s %8s\n", "", "alone ms", "whole ms", "ratio");
    std::printf("%12s %14.1f %14.1f %8.2f   (drivers' history; target <= %.1f)\n", "", history.reference,
                history.candidate, rh, kHistoryTarget);
    std::printf("%12s %14.1f %14.1f %8.2f   (data of charts 0 and 12; target <= 1.5)\n", "", data.reference,
                data.candidate, rd);
    std::printf("%12s %14.1f %14.1f %8.2f   (chart 0 drawn, against a plain line; target <= 2.0)\n", "",
                drawing.reference, drawing.candidate, rg);
    if (options.smallest)
        return 0;
    if (missed)
        std::printf("target missed: the statistics above %.2f times the plain read or growing more than %.0f "
                    "times per tenfold size\n",
                    options.target, kGrowthTarget);
    if (rh > kHistoryTarget || rd > 1.5 || rg > 2.0) {
        std::printf("target missed: the history above %.1f times its statements, chart data above 1.5 or "
                    "drawing above 2 times\n",
                    kHistoryTarget);
        missed = true;
    }
    return missed ? 1 : 0;
}
