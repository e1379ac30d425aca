#include "finance/FinanceCommands.h"

#include "core/CommandNames.h"
#include "core/Commands.h"
#include "finance/LedgerState.h"
#include "finance/TfmKategorie.h"
#include "finance/TfmNaEuro.h"
#include "finance/TfmVydaje.h"
#include "finance/TfmVydajeEdit.h"
#include "gui/CommandRules.h"

namespace Finance
{

namespace
{

NewEntrySource NewSourceOf(Ledger ledger)
{
    const LedgerState& state = State(ledger);
    return {state.selectedEntryId, state.focusedCategoryId};
}

} // namespace

void registerCommands()
{
    using namespace Commands;
    // The main menu refuses these without a vehicle, before they run.
    registerCommand(
        mmVydaje, [] { ShowExpenditures(); }, DatabaseConnected);
    registerCommand(
        mmPrijmy, [] { ShowIncomes(); }, DatabaseConnected);
    // New from the main window copies what the closed ledger window had selected.
    registerCommand(
        mmNovyVydaj, [] { NewExpenditure(NewSourceOf(Ledger::Expenditures)); }, DatabaseConnected);
    registerCommand(
        mmNovyPrijem, [] { NewIncome(NewSourceOf(Ledger::Incomes)); }, DatabaseConnected);
    registerCommand(
        mmKatVydaju, [] { ShowCategories(Ledger::Expenditures); }, DatabaseConnected);
    registerCommand(
        mmKatPrijmu, [] { ShowCategories(Ledger::Incomes); }, DatabaseConnected);
    registerCommand(mmPrepocetMeny, mmPrepocetMenyClick, DatabaseConnected);
}

} // namespace Finance
