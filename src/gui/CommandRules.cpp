/*
 * Enabled rules for commands, each asked of the main window's state; the first two are false while
 * no main window exists.
 */
#include "gui/CommandRules.h"

#include "gui/MainWindowApi.h"
#include "store/Connection.h"

namespace Commands
{

bool DatabaseConnected()
{
    const MainWindowApi* window = mainWindow();
    return window && window->databaseConnected();
}

bool VehicleChosen()
{
    const MainWindowApi* window = mainWindow();
    // A negative index counts as no vehicle chosen.
    return window && window->currentVehicleIndex() >= 0;
}

bool LocalDatabase()
{
    return !RemoteDatabaseChosen();
}

} // namespace Commands
