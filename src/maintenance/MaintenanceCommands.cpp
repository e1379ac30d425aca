/*
 * Builds the maintenance module's command table. It holds menu commands that open the maintenance,
 * notes, tyre and odometer windows for the current vehicle, and the due checks for one vehicle or
 * for all of them. It also holds a first-show step that runs the due check at start-up, silent
 * when nothing is due. registerCommands passes this table to the command registry.
 */
#include "maintenance/MaintenanceCommands.h"

#include "gui/CommandRules.h"
#include "gui/ProgramWindow.h"
#include "maintenance/DueCheck.h"
#include "maintenance/TfmPneu.h"
#include "maintenance/TfmPoznamky.h"
#include "maintenance/TfmUdrzba.h"
#include "maintenance/TfmVymenaTacho.h"

namespace Maintenance
{

namespace
{

void showDue(Category category)
{
    // Every due check shows its rows through the one maintenance window, opened in due mode.
    fmUdrzba().showDue(category);
}

} // namespace

Commands::Table commandTable()
{
    using namespace Commands;
    // The checks pass over a missing vehicle; the windows work on the current one.
    Table table;
    // All six commands are enabled only while the database is connected. Only the four window
    // commands carry NeedsVehicle.
    table.commands = {
        {.name = mmUdrzba,
         .caption = LangKey{"MenuTools", "VehicleMaintenance"},
         .icon = 19,
         .shortcut = "F6",
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = [] { fmUdrzba().showBrowse(); }},
        {.name = mmPoznamky,
         .caption = LangKey{"MenuTools", "Notes"},
         .icon = 31,
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = [] { ProgramWindow<TfmPoznamky>().showForCurrentVehicle(); }},
        {.name = mmVymenaPneu,
         .caption = LangKey{"MenuTools", "TyreChange"},
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = [] { ProgramWindow<TfmPneu>().showForCurrentVehicle(); }},
        {.name = mmVymenaTacho,
         .caption = LangKey{"MenuTools", "OdoReplacement"},
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = [] { ProgramWindow<TfmVymenaTacho>().showForCurrentVehicle(); }},
        // Their captions are composed when the language is set.
        {.name = mmOveritUdrzbuTotoVozidlo,
         .caption = LangKey{"MenuTools", "CheckUpcomingDeadline"},
         .icon = 95,
         .enabled = DatabaseConnected,
         .run = [] { ZjistiUdrzbuExecute(CheckOrigin::Menu, showDue); }},
        {.name = mmOveritUdrzbu,
         .caption = LangKey{"MenuTools", "CheckUpcomingDeadline"},
         .enabled = DatabaseConnected,
         .run = [] { CheckAllVehicles(showDue); }},
    };
    // The Startup origin keeps this check silent for a vehicle with nothing due, so start-up shows
    // only due rows. DueItemsCheck is the name this step is registered under.
    table.firstShow = {
        {FirstShow::Sequence::EachVehicle, DueItemsCheck,
         [] { ZjistiUdrzbuExecute(CheckOrigin::Startup, showDue); }},
    };
    return table;
}

void registerCommands()
{
    Commands::registerTable(commandTable());
}

} // namespace Maintenance
