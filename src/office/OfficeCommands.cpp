/*
 * Builds the office's six menu commands and hands them to the command registry. Each one shares
 * the DatabaseConnected rule. Three open the office window on drivers, contacts or companies, two
 * open the category and position list, and one opens the licence groups. Only the contacts command
 * has a shortcut (F8), and the three code-list commands have no icon.
 */
#include "office/OfficeCommands.h"

#include "gui/CommandRules.h"
#include "office/TfmKancelar.h"
#include "office/TfmKatgPozice.h"
#include "office/TfmSkupinyRO.h"

namespace Office
{

Commands::Table commandTable()
{
    using namespace Commands;
    return {{
        {.name = mmRidici,
         .caption = LangKey{"MenuTools", "Drivers"},
         .icon = 68,
         .enabled = DatabaseConnected,
         .run = [] { ShowKancelar(TfmKancelar::KindDrivers); }},
        {.name = mmKontakty,
         .caption = LangKey{"MenuTools", "Contacts"},
         .icon = 67,
         .shortcut = "F8",
         .enabled = DatabaseConnected,
         .run = [] { ShowKancelar(TfmKancelar::KindContacts); }},
        {.name = mmFirmy,
         .caption = LangKey{"MenuTools", "Companies"},
         .icon = 70,
         .enabled = DatabaseConnected,
         .run = [] { ShowKancelar(TfmKancelar::KindCompanies); }},
        {.name = mmKategorieFirem,
         .caption = LangKey{"MenuTools", "CompaniesCategories"},
         .enabled = DatabaseConnected,
         .run = [] { ShowKatgPozice(CodeList::CompanyCategories); }},
        {.name = mmPozice,
         .caption = LangKey{"MenuTools", "WorkPositions"},
         .enabled = DatabaseConnected,
         .run = [] { ShowKatgPozice(CodeList::Positions); }},
        {.name = mmSkupinyRO,
         .caption = LangKey{"MenuTools", "DLGroups"},
         .enabled = DatabaseConnected,
         .run = ShowSkupinyRO},
    }};
}

void registerCommands()
{
    // The table is built afresh on each call and passed whole to Commands::registerTable.
    Commands::registerTable(commandTable());
}

} // namespace Office
