/*
 * Builds and tears down a window test's world.
 */
#include "WindowTestWorld.h"

#include "core/Commands.h"
#include "store/Database.h"

WindowTestWorld::WindowTestWorld()
{
    main.connected = true;
}

WindowTestWorld::~WindowTestWorld()
{
    // The database is closed before the registered commands are cleared.
    Database::main().close();
    Commands::clearForTesting();
}

void WindowTestWorld::chooseVehicle(int vehicle, const QString& name)
{
    // The chosen vehicle is always the first entry of the list.
    main.vehicleIndex = 0;
    main.vehicleId = vehicle;
    main.vehicleText = name;
}
