#pragma once

// The commands of the vehicles and their refuelling log, registered with the command registry
// under their menu items' names.
namespace Refuelling
{
void registerCommands();
}
