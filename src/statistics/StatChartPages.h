#pragma once

#include <functional>
#include <optional>

#include <QDate>

class QComboBox;
class QLineEdit;

// The chart pages of the statistics window: the vehicle's charts, the vehicle comparison and the
// driver comparison, each chosen in its list above the page.
namespace Statistics
{

class StatChartMenu;
class StatPageFigures;

// The controls of the form the chart pages use.
struct StatChartControls {
    QComboBox* charts = nullptr;   // cboGraf
    QComboBox* vehicles = nullptr; // cboGrafPorovnani
    QComboBox* drivers = nullptr;  // cboGrafPorovnani2
    QComboBox* fuel = nullptr;     // cboTypPHM
    QComboBox* station = nullptr;  // cboPumpa
    QLineEdit* driver = nullptr;   // ledRidic
};

// The chart lists, the driver the drivers' chart compares, and the charts built for the chosen
// entry as long work (StatPageFigures) and drawn (StatChartMenu); a stopped build empties its chart.
// A "---" entry separates groups of charts and draws nothing.
class StatChartPages
{
public:
    StatChartPages(const StatChartControls& controls, StatChartMenu& charts, StatPageFigures& figures);

    // The lists refilled at a showing, with no chart chosen.
    void fillChoices();
    // A new opening: all drivers compared, no choice set aside by an empty range.
    void resetChoices();
    // The list of the chart page on top shows, with its first chart chosen when none is.
    void followPage(int page);
    // The list of a chart page; none on a list page.
    QComboBox* choiceOf(int page) const;
    // An empty range shows "---" in the vehicle's and the comparison's lists and disables them,
    // setting the choices aside the first time (`wasEmpty` false); a valid range enables them and
    // brings the choices back after an empty one.
    void followRange(bool empty, bool wasEmpty);

    // The chart chosen on each page, built for the range and drawn, with its messages after. The
    // vehicle's charts enable the fuel and station filters they use, and reset the rest; the
    // comparisons reset both.
    void drawVehicleChart(int vehicleId, QDate from, QDate to, bool warnWhenEmpty);
    void drawVehicleComparison(QDate from, QDate to);
    void drawDriverComparison(QDate from, QDate to);

    // The driver picker: true when a driver was chosen.
    bool chooseDriver();
    void compareAllDrivers();
    std::optional<int> comparedDriver() const { return m_comparedDriver; }

private:
    void resetFilters();
    // Builds a chart page's figures; false when there are none to draw.
    bool build(int page, const std::function<void(bool& tankNoticeShown)>& work);

    StatChartControls m_controls;
    StatChartMenu& m_charts;
    StatPageFigures& m_figures;
    std::optional<int> m_comparedDriver; // the driver chosen with BitBtn1
    // The chart choices an empty range replaced by "---", restored when the range is valid again.
    int m_savedGraf = -1;
    int m_savedGrafPorovnani = -1;
};

} // namespace Statistics
