#include "finance/FinanceCommands.h"

#include "core/CommandNames.h"
#include "core/Commands.h"
#include "finance/LedgerState.h"
#include "finance/TfmKategorie.h"
#include "finance/TfmNaEuro.h"
#include "finance/TfmVydaje.h"
#include "finance/TfmVydajeEdit.h"

namespace Finance
{

void registerCommands()
{
    using namespace Commands;
    // The main menu refuses these without a vehicle, before they run.
    registerCommand(
        mmVydaje, [] { ShowExpenditures(); }, DatabaseConnected);
    // New from the main window copies what the closed expenditures window had selected.
    registerCommand(
        mmNovyVydaj,
        [] {
            const LedgerState& state = State(Ledger::Expenditures);
            NewExpenditure(NewExpenditureSource{state.selectedEntryId, state.focusedCategoryId});
        },
        DatabaseConnected);
    registerCommand(
        mmKatVydaju, [] { ShowCategories(Ledger::Expenditures); }, DatabaseConnected);
    registerCommand(
        mmKatPrijmu, [] { ShowCategories(Ledger::Incomes); }, DatabaseConnected);
    registerCommand(mmPrepocetMeny, mmPrepocetMenyClick, DatabaseConnected);
}

} // namespace Finance
