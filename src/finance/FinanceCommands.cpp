#include "finance/FinanceCommands.h"

#include "core/CommandNames.h"
#include "core/Commands.h"
#include "finance/TfmKategorie.h"
#include "finance/TfmNaEuro.h"

namespace Finance
{

void registerCommands()
{
    using namespace Commands;
    registerCommand(
        mmKatVydaju, [] { ShowCategories(Ledger::Expenditures); }, DatabaseConnected);
    registerCommand(
        mmKatPrijmu, [] { ShowCategories(Ledger::Incomes); }, DatabaseConnected);
    registerCommand(mmPrepocetMeny, mmPrepocetMenyClick, DatabaseConnected);
}

} // namespace Finance
