#pragma once

namespace Statistics
{
// Registers the statistics window's command (Tools > Statistics, F3, its tool button).
void registerCommands();
} // namespace Statistics
