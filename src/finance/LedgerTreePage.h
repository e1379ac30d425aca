#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QObject>

#include "finance/LedgerPageSelectors.h"
#include "finance/LedgerSnapshot.h"

class ColumnLayout;
class QModelIndex;
class QTreeView;
class SortableList;

namespace Finance
{

class LedgerTreeModel;

// The picture of the tree page's tab.
constexpr int kTreePageImage = 75;

// The tree page of a ledger's window: the categories of its selection with their counts and sums,
// a category's rows read when it opens and dropped when it closes. The header's sort is the
// ledger's for the run (LedgerState) and orders the rows under every category; the column layout
// is the ledger's setting.
class LedgerTreePage : public QObject
{
    Q_OBJECT

public:
    // `vehicle` gives the current vehicle's id whenever rows are read; `loaded` is told after each
    // load of the categories.
    LedgerTreePage(const LedgerKind& kind, QTreeView* view, const LedgerPageSelectors::Controls& selectors,
                   std::function<int()> vehicle, std::function<void()> loaded, QObject* parent);
    ~LedgerTreePage() override;

    LedgerTreeModel& model() const { return *m_model; }
    LedgerPageSelectors& selectors() { return m_selectors; }
    const LedgerPageSelectors& selectors() const { return m_selectors; }

    // The columns designed and the stored layout restored over them; the ledger's sort shown.
    void createColumns();
    // The layout saved when it was restored; a failed write is noted.
    void saveLayout();
    // No categories: the tree is read when its page opens.
    void clear();
    // The categories and sums of the selectors' selection; the incomes go with every category
    // only. A failed read is shown and leaves the page as it was.
    void load();

    // The focused row node's id, and the focused category node's id; 0 for none.
    int focusedEntryId() const;
    int focusedCategoryId() const;

    // Every category's rows read in one read and every category expanded; a failure is shown.
    void expandAll();
    // Every category expanded, those not yet read with the rows read for them.
    void expandTree(const UnreadTreeRows& unread);
    void collapseAll();

    // The categories as the tree shows them into `tree`, with the rows of those it has read; the
    // others are left to read.
    UnreadTreeRows describe(QList<SnapshotCategory>& tree) const;

private:
    // A header click chose the sort (SortableList turns it).
    void headerClicked(int column, bool reversed);
    void showSort();
    void widenColumns();
    void loadChildren(const QModelIndex& category);

    const LedgerKind& m_kind;
    QTreeView* m_view;
    std::function<int()> m_vehicle;
    std::function<void()> m_loaded;
    LedgerPageSelectors m_selectors;
    LedgerTreeModel* m_model;
    std::unique_ptr<ColumnLayout> m_layout;
    SortableList* m_sorting;
};

} // namespace Finance
