/*
 * Shows the three statistics lists in tree widgets and keeps their rows in m_rows, which is
 * indexed by the StatList value in step with m_views and m_cellWidths. Each compute method runs
 * its builder through StatPageFigures::compute, which returns true only when the build completes.
 * A stopped build empties its list through the callback; a failed one returns without showing
 * anything. show and clear replace the kept rows and call fill, which rebuilds the items and
 * measures the value columns. applyColumnWidths then sizes the columns to the page on top, and
 * ShowNotices shows each build's messages in order.
 */
#include "statistics/StatListPages.h"

#include <algorithm>
#include <cmath>

#include <QHeaderView>
#include <QLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "statistics/OverallStatsBuilder.h"
#include "statistics/StatPageFigures.h"
#include "statistics/VehicleStatsBuilder.h"
#include "store/Database.h"

namespace Statistics
{

namespace
{

int ColumnsOf(StatList list)
{
    // The history's list shows no unit column.
    return list == StatList::History ? 2 : 3;
}

void SetRowLook(QTreeWidgetItem* item, const StatRow& row, int columns)
{
    // Rows without a highlight keep the default font. Highlighted rows are bold in every column,
    // and strong ones are also red.
    const Highlight look = HighlightOf(row);
    if (look == Highlight::None)
        return;
    for (int c = 0; c < columns; ++c) {
        QFont font = item->font(c);
        font.setBold(true);
        item->setFont(c, font);
        if (look == Highlight::Strong)
            item->setForeground(c, Qt::red);
    }
}

} // namespace

// The chart, vehicles and drivers pages have no list and give nullopt.
std::optional<StatList> ListOnPage(int page)
{
    switch (page) {
    case PageStatistics:
        return StatList::Vehicle;
    case PageOverall:
        return StatList::Overall;
    case PageHistory:
        return StatList::History;
    default:
        return std::nullopt;
    }
}

StatListPages::StatListPages(QTabWidget* pages, QTreeWidget* vehicle, QTreeWidget* overall,
                             QTreeWidget* history, QPlainTextEdit* briefMemo, StatPageFigures& figures)
    : m_pages(pages), m_views{vehicle, overall, history}, m_briefMemo(briefMemo), m_figures(figures)
{
    // The columns take their share of the window's width, the last one too.
    for (QTreeWidget* list : m_views) {
        // Sorting stays off so the rows keep their built order. The last section does not stretch,
        // so the widths set in applyColumnWidths hold.
        list->setSortingEnabled(false);
        list->header()->setStretchLastSection(false);
    }
}

void StatListPages::computeVehicle(const VehicleStatsRequest& request)
{
    // Unlike the other two, this list is not emptied first. Its old rows stay on screen during the
    // build, and also afterwards when the build gives no rows.
    VehicleStats stats;
    if (!m_figures.compute(
            [&](bool& tankNoticeShown) {
                stats = VehicleStatsBuilder(Database::main()).build(request, tankNoticeShown);
            },
            [this] { clear(StatList::Vehicle); }))
        return;
    // With no rows built, the list and the brief report keep what they showed, but the notices are
    // still shown.
    if (stats.rowsBuilt) {
        show(StatList::Vehicle, std::move(stats.rows));
        showBrief(std::move(stats.brief));
    }
    ShowNotices(stats.notices);
}

void StatListPages::computeOverall(const OverallStatsRequest& request)
{
    // Emptied before the build, so a failed build, which skips the stopped callback, also leaves
    // the list empty.
    clear(StatList::Overall);
    OverallStats stats;
    if (!m_figures.compute(
            [&](bool& tankNoticeShown) {
                stats = BuildOverallStats(Database::main(), request, tankNoticeShown);
            },
            [this] { clear(StatList::Overall); }))
        return;
    show(StatList::Overall, std::move(stats.rows));
    ShowNotices(stats.notices);
}

void StatListPages::computeHistory(int vehicleId, const QDate& from, const QDate& to)
{
    clear(StatList::History);
    DriversHistory history;
    if (!m_figures.compute(
            [&](bool&) { history = BuildDriversHistory(Database::main(), vehicleId, from, to); },
            [this] { clear(StatList::History); }))
        return;
    show(StatList::History, std::move(history.rows));
    ShowNotices(history.notices);
}

const std::vector<StatRow>& StatListPages::rows(StatList list) const
{
    // Vehicle, Overall and History index 0, 1 and 2, the same order the constructor gave m_views.
    return m_rows[int(list)];
}

QTreeWidget* StatListPages::view(StatList list) const
{
    return m_views[int(list)];
}

void StatListPages::show(StatList list, std::vector<StatRow> rows)
{
    m_rows[int(list)] = std::move(rows);
    fill(list);
}

void StatListPages::showBrief(QStringList lines)
{
    m_brief = std::move(lines);
    // The memo shows the kept lines joined with newlines; the exports read m_brief itself.
    m_briefMemo->setPlainText(m_brief.join(QLatin1Char('\n')));
}

void StatListPages::clear(StatList list)
{
    m_rows[int(list)].clear();
    fill(list);
    // Only the vehicle's list owns the brief report.
    if (list == StatList::Vehicle) {
        m_brief.clear();
        m_briefMemo->clear();
    }
}

void StatListPages::fill(StatList list)
{
    QTreeWidget* tree = view(list);
    const int columns = ColumnsOf(list);
    tree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(m_rows[int(list)].size()));
    for (const StatRow& row : m_rows[int(list)]) {
        auto* item = new QTreeWidgetItem;
        // A separator still gets an item, with no text, so it keeps its place as an empty line.
        if (row.kind != RowKind::Separator) {
            item->setText(0, row.label);
            item->setText(1, row.value);
            if (columns > 2)
                item->setText(2, row.unit);
            SetRowLook(item, row, columns);
        }
        items << item;
    }
    tree->addTopLevelItems(items);
    // The values (dates, numbers, names and units) show whole; the labels take their share.
    QList<int> widths(columns, 0);
    // The statistics lists measure columns 1 and 2 and leave the label column at 0. The history
    // measures both of its columns, 0 and 1.
    for (int c = list == StatList::History ? 0 : 1; c < columns; ++c)
        widths[c] = WidestCellWidth(tree, c);
    // Kept so that applyColumnWidths() can fit the columns again later without measuring the cells
    // again.
    m_cellWidths[int(list)] = widths;
    applyColumnWidths(list);
}

void StatListPages::applyColumnWidths()
{
    for (const StatList list : {StatList::Vehicle, StatList::Overall, StatList::History})
        applyColumnWidths(list);
}

void StatListPages::applyColumnWidths(StatList list)
{
    QTreeWidget* tree = view(list);
    // Arrays of their own: the array behind a braced list in a conditional ends with the statement.
    static const std::vector<int> historyPercents{45, 45};
    static const std::vector<int> statisticsPercents{60, 20, 15};
    const std::vector<int>& percents = list == StatList::History ? historyPercents : statisticsPercents;
    // Makes sure every column the percents size exists before its width is set.
    if (tree->columnCount() < int(percents.size()))
        tree->setColumnCount(int(percents.size()));
    // Every page has the same room: inside the current page's margins and the list's frame, with
    // the vertical scroll bar's room left aside. Shares of it fill the list and need no
    // horizontal scroll bar, whatever the frames around the list take.
    const QWidget* page = m_pages->currentWidget();
    // A page without a layout counts no margins.
    const QMargins margins = page->layout() ? page->layout()->contentsMargins() : QMargins();
    // For example, a page 800 wide with margins of 9 and 9, a frame of 1 and a scroll bar of 16
    // gives room = 800 - 18 - 2 - 16 = 764.
    const int room = page->width() - margins.left() - margins.right() - 2 * tree->frameWidth() -
                     tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    const QList<int>& cells = m_cellWidths[int(list)];
    int column = 0;
    for (const int percent : percents) {
        const int share = int(std::lround(room * percent / 100.0));
        // With room 764, the shares are 458, 153 and 115, and each column takes the larger of its
        // share and its widest cell. value() gives 0 for a column that was never measured.
        tree->setColumnWidth(column, std::max(share, cells.value(column)));
        ++column;
    }
}

// Each notice opens its own message box by kind, one after another in the order the build gave
// them.
void ShowNotices(const std::vector<Notice>& notices)
{
    for (const Notice& notice : notices) {
        switch (notice.kind) {
        case Notice::Error:
            ShowError(notice.text);
            break;
        case Notice::Warning:
            ShowWarning(notice.text);
            break;
        case Notice::Info:
            ShowInfo(notice.text);
            break;
        }
    }
}

} // namespace Statistics
