#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "statistics/StatRows.h"

class Database;

// The data of the statistics charts, read from the database before any chart object is touched:
// the chart views only draw what these builders return.
namespace Statistics
{

// The series a chart shows: the line of the refuelling courses, or the pie or the bars (each
// build fills both of these, so a change of type needs no query).
enum class ChartKind { None, Line, Pie, Bar };

struct ChartPoint {
    QString label;
    double value = 0;

    bool operator==(const ChartPoint& other) const { return label == other.label && value == other.value; }
};

struct ChartData {
    enum class Outcome {
        Drawn,     // titles and points (possibly none) replace the chart
        Cleared,   // the chart is emptied and left without a title (no records, a failed step)
        Unchanged, // a separator, or nothing to chart: the chart stays as it was
    };
    Outcome outcome = Outcome::Unchanged;
    QString title;
    QString leftTitle;
    QString bottomTitle;
    ChartKind kind = ChartKind::None;
    bool hideLegend = false;   // category and driver charts hide it; no build shows it
    bool marksEnabled = false; // the marks submenu (Popisy1) applies to the chart
    bool counts = false;       // the values are numbers of things: the axis steps are whole
    // The decimals every value mark of the chart is written with: one number for all its points,
    // so a round amount reads 1,275.00 beside 1,553.49.
    int decimals = 2;
    std::vector<ChartPoint> points;
    std::vector<Notice> notices; // shown after the chart is drawn
};

// Indexes of the chart combo boxes that are separators.
constexpr int kVehicleChartSeparator1 = 4;
constexpr int kVehicleChartSeparator2 = 14;
constexpr int kComparisonSeparator = 3;

struct VehicleChartRequest {
    int index = -1; // item of cboGraf
    int vehicleId = 0;
    QDate from; // the range, both days included
    QDate to;
    QString fuelName;    // empty: every fuel
    QString stationName; // empty: every station
    // Outside the window's preparation a range without refuellings is reported.
    bool warnWhenEmpty = true;
};

class ChartDataBuilder
{
public:
    explicit ChartDataBuilder(Database& db) : m_db(db) {}

    // One vehicle's chart (cboGraf). tankNoticeShown: the notice of a vehicle without a tank
    // volume was shown during this opening of the window; the build sets it when it adds it.
    ChartData vehicleChart(const VehicleChartRequest& request, bool& tankNoticeShown);
    // One bar per vehicle (cboGrafPorovnani).
    ChartData vehicleComparison(int index, const QDate& from, const QDate& to);
    // One bar per driver, or per vehicle of one driver (cboGrafPorovnani2).
    ChartData driverComparison(int index, const QDate& from, const QDate& to, std::optional<int> driverId);

private:
    Database& m_db;
};

// The language keys of the items of cboGraf, cboGrafPorovnani and cboGrafPorovnani2; an empty
// key is a separator ("---").
const std::vector<const char*>& VehicleChartKeys();
const std::vector<const char*>& VehicleComparisonKeys();
const std::vector<const char*>& DriverComparisonKeys();

} // namespace Statistics
