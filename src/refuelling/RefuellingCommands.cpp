#include "refuelling/RefuellingCommands.h"

#include "core/Commands.h"

namespace Refuelling
{

void registerCommands()
{
}

} // namespace Refuelling
