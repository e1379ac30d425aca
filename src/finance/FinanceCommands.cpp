/*
 * Lists the finance menu commands as one table that registerCommands hands to
 * Commands::registerTable: the two ledgers, their new entries, their category lists and the
 * currency conversion. Every entry is enabled only while a database is connected. The five ledger
 * and conversion commands also carry NeedsVehicle; the two category lists do not.
 */
#include "finance/FinanceCommands.h"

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

// A new entry starts from what that ledger's LedgerState last recorded: its selected entry and its
// focused category.
NewEntrySource NewSourceOf(Ledger ledger)
{
    const LedgerState& state = State(ledger);
    return {state.selectedEntryId, state.focusedCategoryId};
}

} // namespace

// The table is built afresh at each call. Each ledger window shares its icon with its new-entry
// command (38 for expenditures, 59 for incomes), and Shift added to a ledger's key opens its
// category list.
Commands::Table commandTable()
{
    using namespace Commands;
    return {{
        // New from the main window copies what the closed ledger window had selected.
        {.name = mmNovyVydaj,
         .caption = LangKey{"MenuEdit", "NewExpenditure"},
         .icon = 38,
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = [] { NewExpenditure(NewSourceOf(Ledger::Expenditures)); }},
        {.name = mmNovyPrijem,
         .caption = LangKey{"MenuEdit", "NewIncome"},
         .icon = 59,
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = [] { NewIncome(NewSourceOf(Ledger::Incomes)); }},
        {.name = mmVydaje,
         .caption = LangKey{"MenuTools", "Expenditures"},
         .icon = 38,
         .shortcut = "F9",
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = [] { ShowExpenditures(); }},
        {.name = mmPrijmy,
         .caption = LangKey{"MenuTools", "Incomes"},
         .icon = 59,
         .shortcut = "F10",
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = [] { ShowIncomes(); }},
        {.name = mmPrepocetMeny,
         .caption = LangKey{"MenuTools", "ConversionToAnotherCurrency"},
         .icon = 58,
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = mmPrepocetMenyClick},
        {.name = mmKatVydaju,
         .caption = LangKey{"MenuTools", "ExpCategories"},
         .shortcut = "Shift+F9",
         .enabled = DatabaseConnected,
         .run = [] { ShowCategories(Ledger::Expenditures); }},
        {.name = mmKatPrijmu,
         .caption = LangKey{"MenuTools", "IncCategories"},
         .shortcut = "Shift+F10",
         .enabled = DatabaseConnected,
         .run = [] { ShowCategories(Ledger::Incomes); }},
    }};
}

void registerCommands()
{
    Commands::registerTable(commandTable());
}

} // namespace Finance
