#include "maintenance/MaintenanceCommands.h"

#include "core/CommandNames.h"
#include "core/Commands.h"
#include "core/FirstShowSteps.h"
#include "maintenance/DueCheck.h"
#include "maintenance/TfmUdrzba.h"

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
    FirstShow::setVehicleCheck(FirstShow::VehicleCheck::DueItems,
                               [] { ZjistiUdrzbuExecute(CheckOrigin::Startup, showDue); });
}

} // namespace Maintenance
