#pragma once

namespace Finance
{

// The ledgers' menu commands: the category lists of expenditures and incomes.
void registerCommands();

} // namespace Finance
