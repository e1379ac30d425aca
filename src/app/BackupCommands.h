#pragma once

// "Create database backup" (a copy on demand with the user's description) and "Backup
// management" (the backup window, then the chosen copy restored in place of the database).
namespace BackupCommands
{

void registerCommands();

// How long the busy notice says that the copy was made.
inline constexpr int kNoticeMilliseconds = 1000;

} // namespace BackupCommands
