#include "refuelling/RefuellingCommands.h"

#include "core/Commands.h"
#include "refuelling/TfmVozidla.h"

namespace Refuelling
{

void registerCommands()
{
    using namespace Commands;
    registerCommand(mmSpravaVozidel, ShowVehicleWindow, DatabaseConnected);
}

} // namespace Refuelling
