#pragma once

// The Help menu's update check and news subscription, and the start-up's silent update check.
namespace UpdateCommands
{

void registerCommands();

} // namespace UpdateCommands
