/*
 * Ties a ledger's list view to its model, its SortableList and its selectors. load reads the
 * selectors' selection and loadFiltered reads the filter's rows; both pass them through showRows.
 * showRows sets the model, widens the text columns and applies the sort kept in the ledger's
 * LedgerState. createColumns replaces the columns and drops the rows, so it comes before the rows
 * it is to show. The filtered flag and its label follow which rows are shown, and a click on the
 * label loads the selection again.
 */
#include "finance/LedgerListPage.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "finance/LedgerListModel.h"
#include "finance/LedgerState.h"
#include "finance/TfmFiltrVydaje.h"
#include "gui/Acting.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/Platform.h"
#include "gui/SortableList.h"
#include "store/Database.h"

namespace Finance
{

namespace
{

// Picture numbers passed to AppIcon for a row and for a row of a series.
constexpr int kRowImage = 0;
constexpr int kSeriesRowImage = 80;

// The selected rows of a list in list order.
QList<int> selectedRowsInOrder(const QAbstractItemView* list)
{
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        rows << index.row();
    // selectedRows gives the rows in the order they were selected; sorting them gives list order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// m_selectors takes m_vehicle, so m_vehicle is declared, and built, before it. The model's parent
// is `parent`, not the page.
LedgerListPage::LedgerListPage(const LedgerKind& kind, QTreeView* view,
                               const LedgerPageSelectors::Controls& selectors, QLabel* filteredLabel,
                               std::function<int()> vehicle, QObject* parent)
    : QObject(parent), m_kind(kind), m_view(view), m_filteredLabel(filteredLabel),
      m_vehicle(std::move(vehicle)), m_selectors(kind, selectors, m_vehicle, this),
      m_model(new LedgerListModel(AppIcon(kRowImage), AppIcon(kSeriesRowImage), parent))
{
    filteredLabel->hide();
    filteredLabel->setFixedWidth(kind.filterLabelWidth);
    filteredLabel->setWordWrap(kind.filterLabelWordWrap);
    // The page filters the label's events, so a click on the label reloads the selection
    // (eventFilter).
    filteredLabel->installEventFilter(this);
    view->setModel(m_model);
    m_sorting = new SortableList(view, kLedgerSortArrows);
    // After the list's own handler: the ledger remembers the sort for the run.
    connect(view->header(), &QHeaderView::sectionClicked, this, [this] {
        // While no column is sorted, the stored sort stays.
        if (m_sorting->sortColumn() < 0)
            return;
        LedgerState& state = State(m_kind.ledger);
        state.sortColumn = m_sorting->sortColumn();
        state.sortReverse = m_sorting->sortReversed();
    });
    FollowListLook(view, true);
}

void LedgerListPage::createColumns()
{
    QStringList captions = {Preloz("Other", "ColDate"), Preloz("Other", "ColDescription"),
                            AmountCaption(Settings::CurrencySymbol(settings()))};
    // Dates and amounts show whole, whatever the locale writes them as; a row's picture stands
    // before its date.
    const int picture = m_view->iconSize().isValid()
                            ? m_view->iconSize().width()
                            : m_view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_view);
    // The date column fits a date, the picture and 4 pixels, with 90 as its least width: a
    // 70-pixel date and a 16-pixel picture give exactly 90.
    QList<int> widths = {std::max(90, DateCellWidth(m_view) + picture + 4), 395,
                         std::max(80, CellWidthFor(m_view, FormatAmount(kWidestAmount)))};
    if (ZobrazitKategorii.read()) {
        captions << Preloz("Other", "ColCategory");
        widths << 150;
    }
    // Emptied as a cleared list is: what New copies from goes with the selection.
    m_view->selectionModel()->clear();
    m_model->setCaptions(captions);
    for (int i = 0; i < widths.size(); ++i)
        m_view->setColumnWidth(i, widths.at(i));
    // The amount stays in view however small the window.
    KeepFirstColumnsInView(m_view, 3);
    m_sorting->setColumnKinds({SortKind::Date, SortKind::Text, SortKind::Number, SortKind::Text});
    // A sort on the category column falls back to the date when the column goes.
    LedgerState& state = State(m_kind.ledger);
    if (state.sortColumn >= m_model->columnCount()) {
        state.sortColumn = LedgerListModel::Date;
        state.sortReverse = false;
    }
    // With no rows to sort yet, applySort applies the stored sort once rows are shown.
    m_sorting->resetSort();
}

void LedgerListPage::load()
{
    const ListSelection s = m_selectors.selection();
    LedgerList list;
    // On failure Run returns false, and the page keeps its rows and sums.
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [&] { list = LoadList(Database::main(), m_kind, m_vehicle(), s); }))
        return;
    // A single category's total shows without the incomes, and so without a balance.
    m_selectors.showSums(list.total, s.categoryId > 0 ? std::nullopt : list.incomes);
    const bool markSeries = m_kind.marksSeriesRows && Settings::OdlisitOpakovaneVydaje.read();
    showRows(std::move(list.rows), markSeries);
    setFiltered(false);
}

void LedgerListPage::filter(const std::function<TfmFiltrVydaje&()>& dialog)
{
    QList<Category> categories;
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [&] { categories = ReadCategories(Database::main(), m_kind); }))
        return;
    TfmFiltrVydaje& shown = dialog();
    shown.prepare(categories);
    if (execModal(&shown) != QDialog::Accepted)
        return;
    LedgerState& state = State(m_kind.ledger);
    // The filter is kept as the ledger's before its rows are read, even when the read then fails.
    state.filter = shown.filter();
    loadFiltered(state.filter);
}

void LedgerListPage::loadFiltered(const LedgerFilter& filter)
{
    // This runs before the read, so the incomes and balance are hidden even when the read fails.
    m_selectors.hideIncomes();
    std::optional<FilteredRows> rows;
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [&] { rows = LoadFiltered(Database::main(), m_kind, m_vehicle(), filter); }))
        return;
    // With no rows to show, the list and the flag stay as they were.
    if (!rows)
        return;
    showRows(std::move(rows->rows), false);
    m_selectors.showTotal(rows->total);
    setFiltered(true);
}

void LedgerListPage::setFiltered(bool filtered)
{
    State(m_kind.ledger).filtered = filtered;
    m_filteredLabel->setVisible(filtered);
}

bool LedgerListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filteredLabel && event->type() == QEvent::MouseButtonRelease) {
        load();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LedgerListPage::showRows(QList<LedgerRow> rows, bool markSeries)
{
    m_view->selectionModel()->clear();
    m_model->setRows(std::move(rows), markSeries);
    // A longer description or category widens its column (a description up to a limit, beyond
    // which it ends elided); the amount stays in view however small the window.
    const QList<LedgerRow>& shown = m_model->rows();
    for (const int column : {LedgerListModel::Description, LedgerListModel::Category}) {
        // Without the category column, only the description is measured.
        if (column >= m_model->columnCount())
            continue;
        const int widest = WidestTextWidth(m_view, shown.size(), [&shown, column](qsizetype i) {
            return column == LedgerListModel::Description ? shown.at(i).description : shown.at(i).category;
        });
        // A column only widens. With a widest description of 800 and a current width of 395, the
        // column becomes 600; a category column takes its widest text whole.
        m_view->setColumnWidth(
            column,
            std::max(m_view->columnWidth(column),
                     column == LedgerListModel::Description ? std::min(widest, kWidestDescription) : widest));
    }
    KeepFirstColumnsInView(m_view, 3);
    applySort();
}

void LedgerListPage::applySort()
{
    const LedgerState& s = State(m_kind.ledger);
    // An empty list sorts nothing, and the sort stays as it was.
    if (m_model->rowCount() == 0)
        return;
    // The sort is already the ledger's, so the new rows are sorted by it.
    if (m_sorting->sortColumn() == s.sortColumn && m_sorting->sortReversed() == s.sortReverse) {
        m_sorting->sort();
        return;
    }
    m_sorting->resetSort();
    // Otherwise the sort starts over: one click on the column, and a second click for the reversed
    // order.
    m_sorting->clickHeader(s.sortColumn);
    if (s.sortReverse)
        m_sorting->clickHeader(s.sortColumn);
}

QList<int> LedgerListPage::selectedIds() const
{
    QList<int> ids;
    for (const int row : selectedRowsInOrder(m_view))
        ids << m_model->row(row).id;
    return ids;
}

void LedgerListPage::limitSelection(int most)
{
    const QList<int> selected = selectedRowsInOrder(m_view);
    // Deselects the first rows, leaving the last `most`: with rows 2, 5 and 9 selected and a most
    // of 1, only 9 stays. With most at or above the count, no row is deselected.
    for (int i = 0; i < selected.size() - most; ++i)
        m_view->selectionModel()->select(m_model->index(selected.at(i), 0),
                                         QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void LedgerListPage::describe(LedgerSnapshot& snapshot) const
{
    // Takes the captions as the header gives them, then each row. A row's date is kept both as a
    // value and as shown, and its amount both as cents and as formatted in the default locale.
    for (int c = 0; c < m_model->columnCount(); ++c)
        snapshot.columns << m_model->headerData(c, Qt::Horizontal).toString();
    const QLocale locale;
    snapshot.rows.reserve(m_model->rowCount());
    for (const LedgerRow& r : m_model->rows())
        snapshot.rows.append({r.date, DateFormat::FormatShortDate(r.date), r.description, r.amount,
                              FormatAmount(r.amount, locale), r.category});
}

} // namespace Finance
