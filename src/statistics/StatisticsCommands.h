#pragma once

#include <QString>

#include "core/Commands.h"

namespace Commands
{
inline const QString mmStatistiky = QStringLiteral("mmStatistiky");
inline const QString mmPorovnaniVozidel = QStringLiteral("mmPorovnaniVozidel");
inline const QString mmPorovnaniRidicu = QStringLiteral("mmPorovnaniRidicu");
} // namespace Commands

namespace Statistics
{
// The statistics window's commands: the statistics (Tools > Statistics, F3, its tool button) and
// the comparisons of vehicles and of drivers.
Commands::Table commandTable();
void registerCommands();
} // namespace Statistics
