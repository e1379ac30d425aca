#pragma once

namespace Finance
{

// The ledgers' menu commands: the expenditures and incomes windows, a new expenditure or income
// from the main window, the category lists of expenditures and incomes, and the conversion of
// every stored amount to another currency.
void registerCommands();

} // namespace Finance
