/*
 * Builds the statistics window's command table and registers it. Each of the three entries needs a
 * vehicle, is enabled only while the database is connected, and opens the same window through
 * ShowStatistics, each on its own start page.
 */
#include "statistics/StatisticsCommands.h"

#include "gui/CommandRules.h"
#include "statistics/TfmStatistiky.h"

namespace Statistics
{

Commands::Table commandTable()
{
    using namespace Commands;
    // The outer lambda captures the page by value, so each entry's run keeps its own page.
    const auto show = [](TfmStatistiky::StartPage page) { return [page] { ShowStatistics(page); }; };
    return {{
        {.name = mmStatistiky,
         .caption = LangKey{"MenuTools", "Statistics"},
         .icon = 24,
         .shortcut = "F3",
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = show(TfmStatistiky::StartPage::Statistics)},
        {.name = mmPorovnaniVozidel,
         .caption = LangKey{"Dialogs", "dlgStatVehicleComparison"},
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = show(TfmStatistiky::StartPage::VehicleComparison)},
        {.name = mmPorovnaniRidicu,
         .caption = LangKey{"Dialogs", "dlgStatDriverComparison"},
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = show(TfmStatistiky::StartPage::DriverComparison)},
    }};
}

void registerCommands()
{
    // The table is built fresh on each call, so every registration gets the same three entries.
    Commands::registerTable(commandTable());
}

} // namespace Statistics
