#pragma once

#include <optional>

#include "finance/LedgerChoice.h"

// What a repair needs of the expenditures window, without the window's class (defined with it):
// choose mode for a repair. None after Close, Esc or a read failure, else what was chosen.
std::optional<Finance::ChosenEntries> ChooseExpenditures(bool hideImport);
