#pragma once

#include <QString>

#include "core/Commands.h"

// "Create database backup" (a copy on demand with the user's description) and "Backup
// management" (the backup window, then the chosen copy restored in place of the database).
namespace Commands
{
inline const QString mmVytvoritZalohu = QStringLiteral("mmVytvoritZalohu");
inline const QString mmSpravaZaloh = QStringLiteral("mmSpravaZaloh");
} // namespace Commands

namespace BackupCommands
{

Commands::Table commandTable();
void registerCommands();

// How long the main window's notice says that the copy was made.
inline constexpr int kNoticeMilliseconds = 1000;

} // namespace BackupCommands
