/*
 * Hands out each ledger's run-long state; anything but Incomes gets the expenditures one.
 */
#include "finance/LedgerState.h"

namespace Finance
{

LedgerState& State(Ledger ledger)
{
    static LedgerState expenditures;
    static LedgerState incomes;
    return ledger == Ledger::Incomes ? incomes : expenditures;
}

} // namespace Finance
