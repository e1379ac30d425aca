// The statistics window on the shared realistic database (Bench::World::openRealistic) of 10,000
// and 100,000 refuellings, as the user opens it: its command run for the main window's vehicle,
// the window shown on its page Statistics, the vehicle's figures read and computed, its list
// filled and painted. Against the engine's floor for the same reads: the statements the opening
// runs, fetched through the client API (DirectRows) into plain structs, the two taking turns with the
// freed memory kept (Bench::KeepFreedMemory). The floor reads on the worker of long work, where the
// window reads its figures: the same thread and attachment for both, since on a shared machine the
// processor a thread stays on has changed the same read by half (27 or 42 ms at 10,000), for
// the floor or the window alone, from one run of the benchmark to the next. At full size the run fails
// when the window takes more than the target times its floor at a size, or when its time grows
// more than kGrowthTarget times from 10,000 to 100,000 refuellings.
//
// On the database of 10,000 refuellings besides: the drivers' history into its list against its
// two statements alone (at most 2 times), the data of the consumption chart and of the monthly
// balance against their statements alone (at most 1.5 times), and the consumption chart drawn
// into a 1,000 x 700 image against a plain line of the same points (at most 2 times).
//
// Then, in a process of its own, the window's share of the peak memory (VmHWM) at 100,000
// refuellings: the peak once it shows its figures less the peak before its command.
//
//     bench_statistics [--runs N] [--target RATIO] [--smallest]      (defaults: 7 runs, 1.5)
//     bench_statistics --memory REFUELLINGS                         (the share alone, in kB)
//
// --smallest: 1,000 refuellings once, every part on them, no target (a check that the benchmark
// works).

#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

#include "../tests/support/windows/FakeMainWindow.h"
#include "BenchSupport.h"
#include "gui/LongWork.h"
#include "gui/Platform.h"
#include "statistics/ChartData.h"
#include "statistics/OverallStatsBuilder.h"
#include "statistics/StatChart.h"
#include "statistics/TfmStatistiky.h"
#include "store/Database.h"
#include "store/DirectRows.h"

namespace
{

const char* const kName = "statistics";
const QDate kFrom(1990, 1, 1);
const QDate kTo(2100, 12, 31);
constexpr int kTargetSize = 100000;
constexpr double kGrowthTarget = 11;
constexpr int kPartsSize = 10000; // the database of the history and chart parts
constexpr double kHistoryTarget = 2.0;
constexpr double kChartDataTarget = 1.5;
constexpr double kDrawingTarget = 2.0;
// The window's share of the peak memory at kTargetSize refuellings: some 9 MB that its first
// showing takes at any size, and what the engine's page cache grows by as it reads the rows (some
// 15 MB, whoever reads them).
constexpr double kMemoryTargetMb = 28;

qint64 ReadToEnd(QSqlQuery query)
{
    qint64 rows = 0;
    while (query.next())
        ++rows;
    return rows;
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

// Counts the paints of a widget that show rows of a list.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* widget, const QTreeWidget* list) : m_widget(widget), m_list(list)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint && m_list->topLevelItemCount() > 0)
            ++paints;
        return false;
    }
    // Runs the event loop until the list has been painted with rows; false after a minute without.
    bool waitForRows() const
    {
        QElapsedTimer timer;
        timer.start();
        while (paints == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (timer.elapsed() > 60000)
                return false;
        }
        // The paint the filter saw is done once its event has been delivered.
        QCoreApplication::processEvents();
        return true;
    }
    int paints = 0;

private:
    QWidget* m_widget;
    const QTreeWidget* m_list;
};

// Modal windows while the benchmark runs: the statistics window's command returns at once and
// leaves it showing; any other window (a box telling of a failure) is named and answered.
class ModalAnswers
{
public:
    ModalAnswers() : m_previous(platform().execDialog)
    {
        platform().execDialog = [this](QDialog* dialog) {
            if (qobject_cast<TfmStatistiky*>(dialog))
                return int(QDialog::Accepted);
            std::fprintf(stderr, "unexpected window: %s (%s)\n", qPrintable(dialog->windowTitle()),
                         qPrintable(dialog->objectName()));
            ++unexpected;
            return int(QDialog::Rejected);
        };
    }
    ~ModalAnswers() { platform().execDialog = m_previous; }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    int unexpected = 0;

private:
    std::function<int(QDialog*)> m_previous;
};

// The statistics window opened by its command on its page Statistics, up to the first paint of
// its list with the figures, then closed; false after saying why.
bool OpenWindow(ModalAnswers& modals)
{
    TfmStatistiky& window = StatisticsWindow();
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lvStat"));
    PaintWatch watch(list->viewport(), list);
    ShowStatistics(TfmStatistiky::StartPage::Statistics);
    const bool painted = watch.waitForRows();
    const int rows = list->topLevelItemCount();
    window.hide();
    QCoreApplication::processEvents();
    if (modals.unexpected > 0)
        return false;
    if (!painted || rows < 20) {
        std::fprintf(stderr, "the statistics list was %s with %d rows\n",
                     painted ? "painted" : "never painted", rows);
        return false;
    }
    return true;
}

// What the opening reads, as any reader would hold it.
struct CourseRow {
    int id = 0;
    QDate date;
    int odometer = 0;
    qint64 litres = 0;
    qint64 pricePerLitre = 0;
    qint64 price = 0;
    char full = 0;
    int kindOfDriving = -1;
    int fuel = 0;
    int station = 0;
    int driver = 0;
};

// The floor of the opening: the statements it runs, fetched into plain structs, in one
// transaction (the window reads its range and filters in their own): the vehicle's first
// refuelling, the fuels and stations of the filters, the odometer's last replacement, every
// refuelling of the vehicle in its order and the last one's driver, the vehicle, the range's last
// trip and its driver, the sums of expenditures and incomes, the inspections, the tyre changes,
// the repairs and the fidelity points. False (having said why) unless it read every refuelling.
bool Floor(Database& db, int vehicle, int refuellings)
{
    std::vector<CourseRow> course;
    return Guarded("the floor's read", [&] {
        Transaction tx(db);
        // The few rows of the small statements, counted.
        const auto rows = [&](const QString& sql, const QVariantList& values) {
            DirectRows q(db, sql, values);
            qint64 count = 0;
            while (q.next())
                ++count;
            return count;
        };
        rows(QStringLiteral("SELECT FIRST 1 datum FROM tankovani WHERE aid=? ORDER BY aid, datum"),
             {vehicle});
        rows(QStringLiteral("SELECT nazev FROM nazvy_paliv"), {});
        rows(QStringLiteral("SELECT nazev FROM pumpy"), {});
        rows(QStringLiteral("SELECT FIRST 1 datum, tacho_nove, tacho_stare FROM vymena_tacho WHERE aid=? "
                            "ORDER BY datum DESC"),
             {vehicle});
        {
            DirectRows q(db,
                         QStringLiteral("SELECT FIRST 2147483647 id, datum, tachometr, litru, cena_za_l, "
                                        "celkova_cena, plna, misto_jizdy, phm, pumpa, rid FROM tankovani "
                                        "WHERE aid=? ORDER BY aid, datum, tachometr, id"),
                         {vehicle});
            while (q.next())
                course.push_back({int(q.units(0)), q.date(1), int(q.units(2)), q.units(3), q.units(4),
                                  q.units(5), q.bytes(6).isEmpty() ? char(0) : q.bytes(6).at(0),
                                  q.isNull(7) ? -1 : int(q.units(7)), int(q.units(8)), int(q.units(9)),
                                  int(q.units(10))});
        }
        if (!course.empty() && course.back().driver > 0)
            rows(QStringLiteral("SELECT jmeno, prijmeni FROM ridici WHERE id=?"), {course.back().driver});
        rows(
            QStringLiteral("SELECT auta.nazev, auta.spz, auta.vyrobeno, auta.koupeno, auta.cena, auta.nadrz, "
                           "auta.rezerva, auta.tachometr, auta.spotreba, auta.vin, typy_vozidel.typ_vozidla, "
                           "majitele.majitel, auta.motorizace, paliva.palivo FROM auta "
                           "LEFT JOIN typy_vozidel ON typy_vozidel.id=auta.typ_vozidla "
                           "LEFT JOIN majitele ON majitele.id=auta.majitel "
                           "LEFT JOIN paliva ON paliva.id=auta.palivo WHERE auta.id=?"),
            {vehicle});
        const QDateTime start(kFrom, QTime(0, 0));
        const QDateTime end(QDate(2100, 12, 31), QTime(23, 59, 59));
        const QVariantList range{vehicle, start, end, start, end};
        const QString inRange = QStringLiteral("FROM jizdy LEFT JOIN ridici ON ridici.id=jizdy.rid WHERE "
                                               "aid=? AND datum_odjezdu BETWEEN ? AND ? "
                                               "AND datum_prijezdu BETWEEN ? AND ?");
        const QVariant arrival =
            Scalar(db,
                   QStringLiteral("SELECT FIRST 1 datum_prijezdu ") + inRange +
                       QStringLiteral(" ORDER BY aid DESC, datum_odjezdu DESC, tachometr_cil DESC"),
                   range);
        rows(QStringLiteral("SELECT FIRST 1 ridici.jmeno, ridici.prijmeni ") + inRange +
                 QStringLiteral(" AND datum_prijezdu >= ? ORDER BY datum_prijezdu DESC"),
             QVariantList(range) << arrival);
        const QVariantList sums{vehicle, kFrom, kTo};
        rows(
            QStringLiteral("SELECT (SELECT SUM(cena) FROM vydaje WHERE aid=? AND datum >= ? AND datum <= ?), "
                           "(SELECT SUM(cena) FROM prijmy WHERE aid=? AND datum >= ? AND datum <= ?) "
                           "FROM rdb$database"),
            sums + sums);
        rows(QStringLiteral("SELECT popis, datum FROM prohlidky WHERE aid=? AND statistiky=1 ORDER BY datum"),
             {vehicle});
        rows(QStringLiteral(
                 "SELECT datum, tachometr, typ_pneu FROM pneu WHERE aid=? ORDER BY datum, tachometr"),
             {vehicle});
        rows(QStringLiteral("SELECT COUNT(id) FROM opravy WHERE aid=?"), {vehicle});
        rows(QStringLiteral("SELECT SUM(body), nazev FROM body GROUP BY nazev"), {});
        tx.commit();
        if (course.size() != size_t(refuellings))
            throw std::runtime_error("the floor read " + std::to_string(course.size()) + " refuellings");
    });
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

// The drivers' history and the charts on the vehicle; false when a part failed or missed its
// target at full size.
bool TimeParts(const Bench::Options& options, int vehicle, int size)
{
    Database& db = Database::main();
    const Bench::History history = Bench::LargeHistory(QString(), size);
    QTreeWidget list;
    list.setColumnCount(2);
    Bench::PairTimes historyTimes;
    if (!Bench::TimePair(
            options, [&] { return HistoryStatementsAlone(db, vehicle); },
            [&] { return HistoryIntoList(db, vehicle, list); }, historyTimes))
        return false;
    if (list.topLevelItemCount() != 5 + history.refuellings + history.trips) {
        std::fprintf(stderr, "the history shows %d rows\n", list.topLevelItemCount());
        return false;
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
            options, [&] { return ChartStatementsAlone(db, vehicle); },
            [&] { return ChartDataOf(db, vehicle, consumption); }, data) ||
        !Bench::TimePair(
            options, [&] { return DrawPlainLine(plainView, consumption); },
            [&] { return DrawChart(chart, consumption); }, drawing))
        return false;
    if (consumption.points.size() < size_t(history.refuellings / 2)) {
        std::fprintf(stderr, "the consumption chart has %zu points\n", consumption.points.size());
        return false;
    }
    std::printf("history: alone %.1f ms, into the list %.1f ms; chart data: alone %.1f ms, built %.1f ms; "
                "drawing: plain %.1f ms, chart %.1f ms\n",
                historyTimes.reference, historyTimes.candidate, data.reference, data.candidate,
                drawing.reference, drawing.candidate);
    bool passed = Bench::ReportAgainstFloor(kName, QStringLiteral("drivers' history / its statements"), size,
                                            historyTimes.candidate / historyTimes.reference, kHistoryTarget,
                                            options.smallest);
    passed &=
        Bench::ReportAgainstFloor(kName, QStringLiteral("data of charts 0 and 12 / their statements"), size,
                                  data.candidate / data.reference, kChartDataTarget, options.smallest);
    passed &=
        Bench::ReportAgainstFloor(kName, QStringLiteral("consumption chart drawn / a plain line"), size,
                                  drawing.candidate / drawing.reference, kDrawingTarget, options.smallest);
    return passed;
}

// The realistic database of `refuellings` and the main window on its vehicle; the vehicle, 0
// after saying why it failed.
int OpenWorld(Bench::World& world, FakeMainWindow& main, int refuellings)
{
    const int vehicle = world.openRealistic(refuellings);
    main.connected = true;
    main.vehicleIndex = 0;
    main.vehicles = 1;
    main.vehicleId = vehicle;
    main.vehicleText = QStringLiteral("Realistic");
    return vehicle;
}

// --memory: the window's share of the peak memory, printed as "share <kB>" once it shows its
// figures. Before it a list of its own is shown and painted, so that what any first window costs
// (fonts, styles) is not counted as the statistics'.
int MemoryShare(int refuellings)
{
    Bench::World world;
    FakeMainWindow main;
    const int vehicle = OpenWorld(world, main, refuellings);
    if (vehicle == 0)
        return 2;
    {
        QTreeWidget other;
        other.resize(800, 600);
        other.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("row")}));
        PaintWatch watch(other.viewport(), &other);
        other.show();
        if (!watch.waitForRows())
            return 2;
    }
    ModalAnswers modals;
    const qint64 before = Bench::PeakMemoryKb();
    if (!OpenWindow(modals))
        return 2;
    std::printf("share %lld\n", Bench::PeakMemoryKb() - before);
    return before > 0 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype memory = args.indexOf(QStringLiteral("--memory"));
    if (memory > 0 && memory + 1 < args.size())
        return MemoryShare(args.at(memory + 1).toInt());
    // The realistic databases are made once for this run and its measuring processes when `make
    // bench` keeps none.
    QTemporaryDir fixtures;
    if (qEnvironmentVariableIsEmpty("VOZLOG_BENCH_FIXTURES"))
        qputenv("VOZLOG_BENCH_FIXTURES", fixtures.path().toLocal8Bit());

    // The floor frees all it read each round and the window keeps its figures until the next
    // opening: without this the floor alone paid for giving its memory back and faulting it in again.
    // The window's share of the peak memory is measured in a process of its own.
    Bench::KeepFreedMemory();
    Bench::Options defaults;
    // Seven rounds: the growth compares two medians taken minutes apart on a shared machine.
    defaults.runs = 7;
    defaults.fullSizes = {1000, kPartsSize, kTargetSize};
    const Bench::Options options = Bench::ReadOptions(args, defaults);
    QList<int> sizes = options.sizes();
    if (!options.smallest)
        sizes.removeFirst();

    bool passed = true;
    double first = 0;
    double last = 0;
    for (int size : sizes) {
        Bench::World world;
        FakeMainWindow main;
        const int vehicle = OpenWorld(world, main, size);
        if (vehicle == 0)
            return 2;
        ModalAnswers modals;
        Bench::PairTimes times;
        if (!Bench::TimePair(
                options,
                [&] {
                    bool read = false;
                    LongWork::run(nullptr, QStringLiteral("floor"),
                                  [&] { read = Floor(Database::main(), vehicle, size); });
                    return read;
                },
                [&] { return OpenWindow(modals); }, times))
            return 1;
        std::printf("%d refuellings: floor %.1f ms, window %.1f ms\n", size, times.reference,
                    times.candidate);
        passed &=
            Bench::ReportAgainstFloor(kName, QStringLiteral("window opened and painted / engine floor"), size,
                                      times.candidate / times.reference, options.target, options.smallest);
        if (size == sizes.first())
            first = times.candidate;
        last = times.candidate;
        if (size == kPartsSize || options.smallest)
            passed &= TimeParts(options, vehicle, size);
    }
    if (!options.smallest)
        passed &= Bench::Report(kName, QStringLiteral("window's growth from 10,000"), sizes.last(),
                                last / first, kGrowthTarget, "x", false);

    const int memorySize = options.smallest ? sizes.first() : kTargetSize;
    const std::optional<QList<double>> shares = Bench::MemorySharesOfChild(memorySize, {"share"});
    if (!shares)
        return 1;
    passed &= Bench::Report(kName, QStringLiteral("peak memory added by the window"), memorySize,
                            shares->at(0), kMemoryTargetMb, "MB", options.smallest);
    return passed ? 0 : 1;
}
