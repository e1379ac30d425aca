/*
 * Runs a ledger's category tree page. The constructor ties the view to a LedgerTreeModel, a
 * SortableList and a ColumnLayout, and connects a category's expand and collapse to reading and
 * dropping its rows. load reads the sums and categories inside Acting::Run and changes the page
 * only after both reads succeed, so a failed read leaves the tree as it was. The sort is kept in
 * the ledger's LedgerState: headerClicked writes it there and into the model, and load and
 * describe read it back. expandAll uses describe to find every unread category, reads all their
 * rows at once and hands them to expandTree.
 */
#include "finance/LedgerTreePage.h"

#include <algorithm>
#include <utility>

#include <QHeaderView>
#include <QLocale>
#include <QTimer>
#include <QTreeView>

#include "core/Settings.h"
#include "core/TextAid.h"
#include "finance/LedgerListPage.h"
#include "finance/LedgerState.h"
#include "finance/LedgerTree.h"
#include "finance/LedgerTreeModel.h"
#include "gui/Acting.h"
#include "gui/ColumnLayout.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "gui/SortableList.h"
#include "store/Database.h"

namespace Finance
{

namespace
{

constexpr int kTreeColumnWidth = 150;
// The widest count of a category's summary the columns are made for.
constexpr qint64 kWidestCount = 9999;

} // namespace

LedgerTreePage::LedgerTreePage(const LedgerKind& kind, QTreeView* view,
                               const LedgerPageSelectors::Controls& selectors, std::function<int()> vehicle,
                               std::function<void()> loaded, QObject* parent)
    : QObject(parent), m_kind(kind), m_view(view), m_vehicle(std::move(vehicle)), m_loaded(std::move(loaded)),
      m_selectors(kind, selectors, m_vehicle, this), m_model(new LedgerTreeModel(parent))
{
    view->setModel(m_model);
    QHeaderView* header = view->header();
    header->setSectionsMovable(true);
    m_sorting = new SortableList(view, kHeaderIndicatorArrows);
    m_sorting->setSortsEmptyList(true); // the sort is the ledger's, kept for its next rows
    // A click goes through headerClicked rather than straight to the model, so the chosen sort is
    // also stored for later loads and exports.
    m_sorting->setSorter([this](int column, bool reversed) { headerClicked(column, reversed); });
    m_layout =
        std::make_unique<ColumnLayout>(header, ColumnLayoutKeys{kind.treeLayoutSection, kTreeColumnWidth});
    m_layout->offerColumnMenu();
    // Rows are read when their category opens and dropped when it closes.
    connect(view, &QTreeView::expanded, this, &LedgerTreePage::loadChildren);
    // Collapse goes straight to the model with no read, so the next expansion finds the category
    // unloaded and loadChildren reads its rows again.
    connect(view, &QTreeView::collapsed, m_model, &LedgerTreeModel::dropChildren);
    FollowListLook(view, true);
}

LedgerTreePage::~LedgerTreePage() = default;

void LedgerTreePage::createColumns()
{
    const QString currency = Settings::CurrencySymbol(settings());
    m_model->setCaptions(
        {Preloz("Other", "ColDate"), Preloz("Other", "ColDescription"), AmountCaption(currency)});
    // The date of a row below its category, a category's summary and a row's amount show whole;
    // a stored layout keeps its own widths.
    int summaryWidth = 0;
    // The summary is measured with the widest amount for the counts 1, 2 and kWidestCount, and the
    // widest of the three results is kept.
    for (const qint64 count : {qint64(1), qint64(2), kWidestCount})
        summaryWidth =
            std::max(summaryWidth, CellWidthFor(m_view, CategorySummary(count, kWidestAmount, currency)));
    // Column 0 also needs room for two indentation steps before a row's date. No width falls below
    // kTreeColumnWidth: a date cell of 80 with an indentation of 20 gives 120, so 150 is used.
    const QList<int> widths{
        std::max(kTreeColumnWidth, DateCellWidth(m_view) + 2 * m_view->indentation()),
        std::max(kTreeColumnWidth, summaryWidth),
        std::max(kTreeColumnWidth,
                 CellWidthFor(m_view, FormatAmount(kWidestAmount) + QLatin1Char(' ') + currency))};
    for (int column = 0; column < widths.size(); ++column)
        m_layout->setDefaultWidth(column, widths.at(column));
    // The designed widths are set before restore, so a stored layout overrides them and they serve
    // only when nothing is stored.
    m_layout->setDesigned(widths);
    m_layout->restore(settings());
    KeepFirstColumnsInView(m_view, 3);
    showSort();
}

void LedgerTreePage::saveLayout()
{
    // Only a layout that was restored is written back, so a page whose columns were never created
    // does not overwrite the stored layout.
    if (!m_layout->restored())
        return;
    SettingsBatch batch;
    m_layout->save(batch.ini());
    if (!batch.commit())
        NoteSettingsNotSaved(batch.ini());
}

void LedgerTreePage::clear()
{
    // The look is read again even when the tree is emptied, so the next load starts from the
    // current settings.
    m_model->setCategories({}, ReadTreeLook());
}

void LedgerTreePage::load()
{
    const int vehicleId = m_vehicle();
    const ListSelection s = m_selectors.selection();
    LedgerSums sums;
    QList<TreeCategory> categories;
    // Both reads share one Run. On failure it returns before the selectors, the model or the
    // loaded callback are touched.
    if (!Acting::Run(QStringLiteral("CantObtainData"), [&] {
            sums = LoadSums(Database::main(), m_kind, vehicleId, s);
            categories = LoadTreeCategories(Database::main(), m_kind, vehicleId, s);
        }))
        return;
    // Incomes are shown only when no single category is selected (categoryId of 0 or less).
    m_selectors.showSums(sums.total, s.categoryId > 0 ? std::nullopt : sums.incomes);
    const LedgerState& state = State(m_kind.ledger);
    // The ledger's sort goes into the model before the new categories, so rows handed in on later
    // expansions are ordered by it.
    m_model->sortChildren(state.treeSortColumn, state.treeSortReverse);
    m_model->setCategories(categories, ReadTreeLook());
    widenColumns();
    showSort();
    m_loaded();
}

int LedgerTreePage::focusedEntryId() const
{
    const LedgerRow* row = m_model->entry(m_view->currentIndex());
    // 0 when the current index is a category node or there is none.
    return row ? row->id : 0;
}

int LedgerTreePage::focusedCategoryId() const
{
    const TreeCategory* category = m_model->category(m_view->currentIndex());
    return category ? category->id : 0;
}

void LedgerTreePage::headerClicked(int column, bool reversed)
{
    LedgerState& state = State(m_kind.ledger);
    state.treeSortColumn = column;
    state.treeSortReverse = reversed;
    m_model->sortChildren(column, reversed);
}

void LedgerTreePage::showSort()
{
    const LedgerState& state = State(m_kind.ledger);
    m_sorting->showSort(state.treeSortColumn, state.treeSortReverse);
}

void LedgerTreePage::loadChildren(const QModelIndex& category)
{
    const TreeCategory* node = m_model->category(category);
    // Non-category nodes are ignored, and so are categories already filled. expandTree fills a
    // category before expanding it, so the expanded signal it causes reads nothing here.
    if (!node || m_model->childrenLoaded(category))
        return;
    QList<LedgerRow> rows;
    // The period as the page's selectors hold it now.
    if (!Acting::Run(QStringLiteral("CantObtainData"), [&] {
            // The vehicle and the period are taken at the moment of expansion, not at the last
            // load.
            rows = LoadTreeChildren(Database::main(), m_kind, m_vehicle(), node->id,
                                    m_selectors.selection().period);
        })) {
        // On a failed read the category is closed again, so it does not stand open without rows.
        m_view->collapse(category);
        return;
    }
    m_model->setChildren(category, rows);
    // The rows show once the category has opened.
    QTimer::singleShot(0, this, &LedgerTreePage::widenColumns);
}

void LedgerTreePage::expandAll()
{
    Acting::Run(QStringLiteral("CantObtainData"), [this] {
        // Every category's rows in one read.
        QList<SnapshotCategory> tree;
        UnreadTreeRows unread = describe(tree);
        ReadTreeRows(Database::main(), m_kind, unread);
        expandTree(unread);
    });
}

void LedgerTreePage::expandTree(const UnreadTreeRows& unread)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex category = m_model->index(row, 0);
        const TreeCategory* node = m_model->category(category);
        if (!node || !node->expandable())
            continue;
        // unread.rows.value gives an empty list for a category with no rows read, and the category
        // is still marked loaded and expanded.
        if (!m_model->childrenLoaded(category))
            m_model->setChildren(category, unread.rows.value(node->id));
        m_view->expand(category);
    }
    widenColumns();
}

void LedgerTreePage::widenColumns()
{
    const QAbstractItemView* view = m_view; // its own column hint is protected
    // A longer category name or description widens its column (a description up to a limit,
    // beyond which it ends elided); the amount stays in view however small the window.
    m_view->setColumnWidth(0, std::max(m_view->columnWidth(0), view->sizeHintForColumn(0)));
    // Column 1 only grows, and only up to kWidestDescription. With a current width of 150, a hint
    // of 400 and a limit of 300, it becomes 300.
    m_view->setColumnWidth(
        1, std::max(m_view->columnWidth(1), std::min(view->sizeHintForColumn(1), kWidestDescription)));
    KeepFirstColumnsInView(m_view, 3);
}

void LedgerTreePage::collapseAll()
{
    // Each collapse emits collapsed, so every category's rows are dropped from the model.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_view->collapse(m_model->index(row, 0));
}

UnreadTreeRows LedgerTreePage::describe(QList<SnapshotCategory>& tree) const
{
    UnreadTreeRows unread;
    unread.vehicleId = m_vehicle();
    unread.period = m_selectors.selection().period;
    const LedgerState& state = State(m_kind.ledger);
    unread.sortColumn = state.treeSortColumn;
    unread.sortReverse = state.treeSortReverse;
    const QLocale locale;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex node = m_model->index(row, 0);
        const TreeCategory* category = m_model->category(node);
        if (!category)
            continue;
        SnapshotCategory c{category->name, category->sum, category->count, {}};
        // The unread entry records tree.size() before the append, which is the index this category
        // will have in `tree`. For the third category appended, that index is 2.
        if (category->expandable() && !m_model->childrenLoaded(node))
            unread.categories.append({tree.size(), category->id});
        for (int child = 0; child < m_model->rowCount(node); ++child)
            if (const LedgerRow* r = m_model->entry(m_model->index(child, 0, node)))
                c.entries.append(SnapshotEntry(*r, category->name, locale));
        tree.append(std::move(c));
    }
    return unread;
}

} // namespace Finance
