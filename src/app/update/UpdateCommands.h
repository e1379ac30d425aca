#pragma once

#include <QString>

#include "core/Commands.h"

// The Help menu's update check and news subscription, and the start-up's silent update check.
namespace Commands
{
inline const QString mmAktualizace = QStringLiteral("mmAktualizace");
inline const QString mmPrihlasitNovinky = QStringLiteral("mmPrihlasitNovinky");
inline const QString mmOdhlasitNovinky = QStringLiteral("mmOdhlasitNovinky");
} // namespace Commands

namespace UpdateCommands
{

Commands::Table commandTable();
void registerCommands();

} // namespace UpdateCommands
