#pragma once

#include <optional>
#include <vector>

#include <QHash>
#include <QList>
#include <QStringList>

#include "statistics/StatExports.h"
#include "statistics/StatRows.h"

class QDate;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;

// The pages of the statistics window that show lists: the vehicle's statistics with its brief
// report, the overall statistics of all vehicles and the drivers' history. They keep the rows they
// show, which the print and the exports read.
namespace Statistics
{

class StatPageFigures;
struct OverallStatsRequest;
struct VehicleStatsRequest;

// Page indexes of the statistics window's page control (they differ from the TabSheet numbers).
enum StatPage { PageStatistics, PageOverall, PageCharts, PageVehicles, PageDrivers, PageHistory };
// The list a page shows; none on a chart page.
std::optional<StatList> ListOnPage(int page);

// The three lists and the brief report's memo, their figures built as long work (StatPageFigures); a
// stopped build empties its list. Each list's columns take their share of the room
// of the page on top (60, 20 and 15 per cent; the history's two 45 per cent), a column of values at
// least as wide as its widest cell.
class StatListPages
{
public:
    StatListPages(QTabWidget* pages, QTreeWidget* vehicle, QTreeWidget* overall, QTreeWidget* history,
                  QPlainTextEdit* briefMemo, StatPageFigures& figures);

    // The figures of each list built and shown, with their messages after: the vehicle's
    // statistics and brief report (kept when the build gives no rows), the overall statistics and
    // the drivers' history, both emptied first.
    void computeVehicle(const VehicleStatsRequest& request);
    void computeOverall(const OverallStatsRequest& request);
    void computeHistory(int vehicleId, const QDate& from, const QDate& to);

    // The rows a list shows.
    const std::vector<StatRow>& rows(StatList list) const;
    // The brief report the page Statistics holds.
    const QStringList& brief() const { return m_brief; }

    // A list shows these rows (the vehicle's list keeps its brief report).
    void show(StatList list, std::vector<StatRow> rows);
    // The brief report's lines, shown in its memo.
    void showBrief(QStringList lines);
    // Empties a list and the rows the exports read; the vehicle's with its brief report.
    void clear(StatList list);
    // The columns of every list fitted to the room of the page on top.
    void applyColumnWidths();

private:
    QTreeWidget* view(StatList list) const;
    void fill(StatList list);
    void applyColumnWidths(StatList list);

    QTabWidget* m_pages;
    QTreeWidget* m_views[3];
    QPlainTextEdit* m_briefMemo;
    StatPageFigures& m_figures;
    std::vector<StatRow> m_rows[3];
    QStringList m_brief;
    // Per list, the width each column's widest cell needs (0 for a column of labels).
    QList<int> m_cellWidths[3];
};

// The messages a build handed back, shown in their order.
void ShowNotices(const std::vector<Notice>& notices);

} // namespace Statistics
