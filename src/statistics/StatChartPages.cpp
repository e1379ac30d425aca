/*
 * Drives the three chart pages of the statistics window: their choice lists, the fuel and station
 * filters, and the drawing of the chosen chart. fillChoices loads the lists with nothing chosen,
 * followPage shows the list of the page on top and chooses its first entry, and followRange parks
 * the vehicle lists on separators while the date range is empty, then restores them afterwards.
 * Each draw method reads the chosen index, builds a ChartData with ChartDataBuilder inside build,
 * and draws it with its notices only when build succeeds. The compared driver lives in
 * m_comparedDriver: chooseDriver sets it, and compareAllDrivers or resetChoices clears it.
 */
#include "statistics/StatChartPages.h"

#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "refuelling/TfmVyberRidice.h"
#include "statistics/ChartData.h"
#include "statistics/StatChart.h"
#include "statistics/StatChartMenu.h"
#include "statistics/StatListPages.h"
#include "statistics/StatPageFigures.h"
#include "store/Database.h"

namespace Statistics
{

StatChartPages::StatChartPages(const StatChartControls& controls, StatChartMenu& charts,
                               StatPageFigures& figures)
    : m_controls(controls), m_charts(charts), m_figures(figures)
{
}

bool StatChartPages::build(int page, const std::function<void(bool& tankNoticeShown)>& work)
{
    // The second callback handed to StatPageFigures::compute clears only this page's chart. build
    // returns compute's result, and every draw method returns without drawing when it is false.
    return m_figures.compute(work, [this, page] { m_charts.clear(page); });
}

void StatChartPages::fillChoices()
{
    const auto fill = [](QComboBox* combo, const std::vector<const char*>& keys) {
        // The blocker keeps handlers connected to the list from reacting to the clear, to each
        // added item and to the index reset.
        const QSignalBlocker blocker(combo);
        combo->clear();
        // An empty key is the separator between groups of charts.
        for (const char* key : keys)
            combo->addItem(*key ? Dlg(key) : QStringLiteral("---"));
        // Index -1 leaves nothing chosen; followPage later chooses entry 0 on the page that comes
        // on top.
        combo->setCurrentIndex(-1);
    };
    fill(m_controls.charts, VehicleChartKeys());
    fill(m_controls.vehicles, VehicleComparisonKeys());
    fill(m_controls.drivers, DriverComparisonKeys());
}

void StatChartPages::resetChoices()
{
    m_comparedDriver.reset();
    // -1 in both saved indices means nothing is set aside, so a later valid range has nothing to
    // restore.
    m_savedGraf = m_savedGrafPorovnani = -1;
    // Re-enables lists that followRange may have left disabled by an empty range.
    m_controls.charts->setEnabled(true);
    m_controls.vehicles->setEnabled(true);
}

QComboBox* StatChartPages::choiceOf(int page) const
{
    switch (page) {
    case PageCharts:
        return m_controls.charts;
    case PageVehicles:
        return m_controls.vehicles;
    case PageDrivers:
        return m_controls.drivers;
    default:
        return nullptr;
    }
}

void StatChartPages::followPage(int page)
{
    m_controls.charts->setVisible(page == PageCharts);
    m_controls.vehicles->setVisible(page == PageVehicles);
    m_controls.drivers->setVisible(page == PageDrivers);
    // choiceOf is null on list pages, so nothing is chosen there; the blocker keeps the choice of
    // entry 0 from emitting.
    if (QComboBox* combo = choiceOf(page)) {
        const QSignalBlocker blocker(combo);
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(0);
    }
}

void StatChartPages::followRange(bool empty, bool wasEmpty)
{
    QComboBox* charts = m_controls.charts;
    QComboBox* vehicles = m_controls.vehicles;
    const QSignalBlocker chartsBlocker(charts);
    const QSignalBlocker vehiclesBlocker(vehicles);
    charts->setEnabled(!empty);
    vehicles->setEnabled(!empty);
    if (empty) {
        // Saves only on the change from valid to empty; on a second empty call the lists already
        // sit on the separators, and saving again would overwrite the real choices with the
        // separator indices.
        if (!wasEmpty) {
            m_savedGraf = charts->currentIndex();
            m_savedGrafPorovnani = vehicles->currentIndex();
        }
        charts->setCurrentIndex(kVehicleChartSeparator1);
        vehicles->setCurrentIndex(kComparisonSeparator);
    } else if (wasEmpty) {
        // A saved -1 restores no choice, leaving the list empty.
        charts->setCurrentIndex(m_savedGraf);
        vehicles->setCurrentIndex(m_savedGrafPorovnani);
    }
}

void StatChartPages::resetFilters()
{
    const QSignalBlocker fuelBlocker(m_controls.fuel);
    const QSignalBlocker stationBlocker(m_controls.station);
    m_controls.fuel->setCurrentIndex(0);
    m_controls.station->setCurrentIndex(0);
}

void StatChartPages::drawVehicleChart(int vehicleId, QDate from, QDate to, bool warnWhenEmpty)
{
    const int index = m_controls.charts->currentIndex();
    // No choice or a separator returns before the filters are touched or a chart is built.
    if (index < 0 || index == kVehicleChartSeparator1 || index == kVehicleChartSeparator2)
        return;
    QComboBox* fuel = m_controls.fuel;
    QComboBox* station = m_controls.station;
    // Entries 2 and 3 use both filters and entry 0 only the fuel filter. Any other entry disables
    // both and resets them to entry 0, so the request below carries no fuel or station name.
    if (index == 2 || index == 3) {
        fuel->setEnabled(true);
        station->setEnabled(true);
    } else if (index == 0) {
        fuel->setEnabled(true); // the station keeps what the chart before left it
    } else {
        fuel->setEnabled(false);
        station->setEnabled(false);
        resetFilters();
    }
    VehicleChartRequest request;
    request.index = index;
    request.vehicleId = vehicleId;
    request.from = from;
    request.to = to;
    // Entry 0 of each filter means no filter; only a later entry puts its text into the request.
    if (fuel->currentIndex() > 0)
        request.fuelName = fuel->currentText();
    if (station->currentIndex() > 0)
        request.stationName = station->currentText();
    request.warnWhenEmpty = warnWhenEmpty;
    ChartData data;
    // vehicleChart receives the flag compute passes in. The comparisons ignore it.
    if (!build(PageCharts, [&](bool& tankNoticeShown) {
            data = ChartDataBuilder(Database::main()).vehicleChart(request, tankNoticeShown);
        }))
        return;
    m_charts.chartOf(PageCharts)->draw(data);
    ShowNotices(data.notices);
}

void StatChartPages::drawVehicleComparison(QDate from, QDate to)
{
    const int index = m_controls.vehicles->currentIndex();
    if (index < 0 || index == kComparisonSeparator)
        return;
    resetFilters();
    ChartData data;
    if (!build(PageVehicles,
               [&](bool&) { data = ChartDataBuilder(Database::main()).vehicleComparison(index, from, to); }))
        return;
    m_charts.chartOf(PageVehicles)->draw(data);
    ShowNotices(data.notices);
}

void StatChartPages::drawDriverComparison(QDate from, QDate to)
{
    resetFilters();
    // With no driver chosen, the field shows the all-drivers text and `driver` stays empty, so the
    // builder compares every driver.
    if (!m_comparedDriver)
        m_controls.driver->setText(Dlg("dlgStatAllDrivers"));
    const int index = m_controls.drivers->currentIndex();
    const std::optional<int> driver = m_comparedDriver;
    ChartData data;
    if (!build(PageDrivers, [&](bool&) {
            data = ChartDataBuilder(Database::main()).driverComparison(index, from, to, driver);
        }))
        return;
    m_charts.chartOf(PageDrivers)->draw(data);
    ShowNotices(data.notices);
}

bool StatChartPages::chooseDriver()
{
    int id = 0;
    QString name;
    // On a cancelled pick, the previous driver and the field's text are kept.
    if (!ChooseDriver(&id, &name))
        return false;
    m_comparedDriver = id;
    m_controls.driver->setText(name);
    return true;
}

void StatChartPages::compareAllDrivers()
{
    m_comparedDriver.reset();
    m_controls.driver->setText(Dlg("dlgStatAllDrivers"));
}

} // namespace Statistics
