#pragma once

#include "finance/LedgerFilter.h"
#include "finance/LedgerKind.h"

// What a ledger remembers for the whole run, whether its window is open or not: the sort of the
// list and of the tree, the filter dialog's fields, whether the list shows the filter's result,
// and the selection that New copies from.
namespace Finance
{

struct LedgerState {
    int sortColumn = 0; // SortColumn: the date until the user clicks another header
    bool sortReverse = false;
    LedgerFilter filter;       // as the filter dialog last held it
    bool filtered = false;     // Filtrovano: the list shows the filter's rows
    int selectedEntryId = 0;   // the one selected row of the list, 0 for none
    int focusedCategoryId = 0; // the tree's focused category node, 0 for none
    // The category tree's header sort: the column, -1 until the first click (rows newest first).
    int treeSortColumn = -1;
    bool treeSortReverse = false;
};

// The ledger's state, one per kind, made at its first use.
LedgerState& State(Ledger ledger);

} // namespace Finance
