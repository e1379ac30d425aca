#pragma once

#include <functional>

#include <QList>
#include <QObject>

#include "core/Settings.h"
#include "finance/LedgerFilter.h"
#include "finance/LedgerList.h"
#include "finance/LedgerPageSelectors.h"
#include "finance/LedgerSnapshot.h"

class QLabel;
class QTreeView;
class SortableList;
class TfmFiltrVydaje;

namespace Finance
{

class LedgerListModel;

// [sloupce] ZobrazitKategorii: the list page has a category column.
inline const SettingKey<bool> ZobrazitKategorii{"sloupce", "ZobrazitKategorii", false};

// The widest a description column of either page grows to fit its texts.
constexpr int kWidestDescription = 600;
// The widest amount a row can show: the engine holds a decimal(8,2) amount in 32 bits.
constexpr Cents kWidestAmount = -2147483648LL;

// The list page of a ledger's window: the rows of its selection (or of the filter) in a sortable
// list with the page's sums. The sort the user clicks is the ledger's for the run (LedgerState);
// a reload shows its rows in it again. While the list shows the filter's rows a label says so
// (Filtrovano in LedgerState); a click on it shows the selection's rows again.
class LedgerListPage : public QObject
{
    Q_OBJECT

public:
    // `vehicle` gives the current vehicle's id whenever rows are read.
    LedgerListPage(const LedgerKind& kind, QTreeView* view, const LedgerPageSelectors::Controls& selectors,
                   QLabel* filteredLabel, std::function<int()> vehicle, QObject* parent);

    LedgerListModel& model() const { return *m_model; }
    SortableList& sorting() const { return *m_sorting; }
    LedgerPageSelectors& selectors() { return m_selectors; }
    const LedgerPageSelectors& selectors() const { return m_selectors; }

    // The columns made afresh, with the category column while ZobrazitKategorii, and no rows; a
    // sort on a column that went falls back to the date.
    void createColumns();
    // The vehicle's rows and sums of the selectors' selection, no longer filtered; the incomes go
    // with every category only. A failed read is shown and leaves the page as it was.
    void load();
    // Filter: the categories read (a failure is shown and no dialog shows), the dialog `dialog`
    // gives shown, and on OK its filter kept as the ledger's and applied (loadFiltered).
    void filter(const std::function<TfmFiltrVydaje&()>& dialog);
    // The filter's rows and their total, filtered, the incomes and balance hidden. A failed read
    // is shown; a filter that gives nothing to show changes no more.
    void loadFiltered(const LedgerFilter& filter);

    // The selected rows' ids in list order.
    QList<int> selectedIds() const;
    // Choose mode: the last `most` selected rows in list order stay selected.
    void limitSelection(int most);

    // The columns' captions and the rows in the list's order, as the page shows them.
    void describe(LedgerSnapshot& snapshot) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFiltered(bool filtered);
    void showRows(QList<LedgerRow> rows, bool markSeries);
    // The ledger's sort applied to the rows shown.
    void applySort();

    const LedgerKind& m_kind;
    QTreeView* m_view;
    QLabel* m_filteredLabel;
    std::function<int()> m_vehicle;
    LedgerPageSelectors m_selectors;
    LedgerListModel* m_model;
    SortableList* m_sorting;
};

} // namespace Finance
