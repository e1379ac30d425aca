#include "maintenance/MaintenanceCommands.h"

#include "core/CommandNames.h"
#include "core/Commands.h"
#include "core/FirstShowSteps.h"
#include "gui/CommandRules.h"
#include "gui/ProgramWindow.h"
#include "gui/TfmNevybranoVozidlo.h"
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
    fmUdrzba().showDue(category);
}

} // namespace

void registerCommands()
{
    using namespace Commands;
    // The main menu refuses the window without a vehicle; the checks pass over a missing one.
    registerCommand(
        mmUdrzba, [] { fmUdrzba().showBrowse(); }, DatabaseConnected);
    registerCommand(
        mmOveritUdrzbuTotoVozidlo, [] { ZjistiUdrzbuExecute(CheckOrigin::Menu, showDue); },
        DatabaseConnected);
    registerCommand(
        mmOveritUdrzbu, [] { CheckAllVehicles(showDue); }, DatabaseConnected);
    // Each of these windows works on the current vehicle; without one the notice answers.
    registerCommand(
        mmVymenaPneu,
        [] {
            if (RequireVehicle())
                ProgramWindow<TfmPneu>().showForCurrentVehicle();
        },
        DatabaseConnected);
    registerCommand(
        mmVymenaTacho,
        [] {
            if (RequireVehicle())
                ProgramWindow<TfmVymenaTacho>().showForCurrentVehicle();
        },
        DatabaseConnected);
    registerCommand(
        mmPoznamky,
        [] {
            if (RequireVehicle())
                ProgramWindow<TfmPoznamky>().showForCurrentVehicle();
        },
        DatabaseConnected);
    FirstShow::setVehicleCheck(FirstShow::VehicleCheck::DueItems,
                               [] { ZjistiUdrzbuExecute(CheckOrigin::Startup, showDue); });
}

} // namespace Maintenance
