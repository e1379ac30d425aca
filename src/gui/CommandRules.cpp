#include "gui/CommandRules.h"

#include "core/AppContext.h"
#include "gui/MainWindowApi.h"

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
    return window && window->currentVehicleIndex() >= 0;
}

bool LocalDatabase()
{
    return !appContext().RemoteDatabase;
}

} // namespace Commands
