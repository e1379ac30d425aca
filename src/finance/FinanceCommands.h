#pragma once

namespace Finance
{

// The ledgers' menu commands: the expenditures window, a new expenditure from the main window,
// and the category lists of expenditures and incomes.
void registerCommands();

} // namespace Finance
