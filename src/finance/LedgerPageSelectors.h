#pragma once

#include <functional>
#include <optional>

#include <QList>

#include "finance/Categories.h"
#include "finance/LedgerList.h"
#include "finance/LedgerSnapshot.h"

class DropDownCombo;
class QLabel;
class QObject;

namespace Finance
{

// One page of a ledger's window: its selectors (category, month, year) and the sums beside them
// (the total and, where the ledger shows them, the incomes and the balance). Both pages fill and
// read theirs the same way. The categories are read again at each drop-down of their selector, the
// years too; closing a drop-down without a choice keeps the chosen item. A read that fails shows
// the standard error and leaves the selector as it was.
class LedgerPageSelectors
{
public:
    struct Controls {
        DropDownCombo* category = nullptr;
        DropDownCombo* month = nullptr;
        DropDownCombo* year = nullptr;
        QLabel* total = nullptr;
        QLabel* incomes = nullptr; // none for a ledger without incomes and balance
        QLabel* balance = nullptr;
    };

    // `vehicle` gives the current vehicle's id; `context` ends the drop-downs' reads.
    LedgerPageSelectors(const LedgerKind& kind, const Controls& controls, std::function<int()> vehicle,
                        QObject* context);
    // The drop-downs' reads are bound to this one.
    LedgerPageSelectors(const LedgerPageSelectors&) = delete;
    LedgerPageSelectors& operator=(const LedgerPageSelectors&) = delete;

    const Controls& controls() const { return m_controls; }

    // Before a showing: every month, the years "all" only, the categories read afresh with "all"
    // chosen.
    void reset();
    // The categories read again; names may repeat, so the chosen one is kept by its id.
    void fillCategories();
    // The vehicle's years read again, the chosen year kept; nothing without a vehicle.
    void fillYears();

    ListSelection selection() const;
    // A month chosen: refused without a year (the month set back), else `load`.
    void monthChosen(const std::function<void()>& load);
    // A year chosen (no year: no month either), then `load`.
    void yearChosen(const std::function<void()>& load);

    // The total, and the incomes and balance while `incomes` holds a value (hidden without).
    void showSums(Cents total, std::optional<Cents> incomes);
    // The total alone, the incomes and balance emptied and hidden (a filtered list).
    void hideIncomes();
    void showTotal(Cents total);

    // The selectors' and the total's texts as the page shows them, into a print's snapshot.
    void describe(LedgerSnapshot& snapshot) const;

private:
    void fillMonths();

    const LedgerKind& m_kind;
    Controls m_controls;
    std::function<int()> m_vehicle;
    QList<Category> m_categories; // parallel to the category selector after its "all"
};

} // namespace Finance
