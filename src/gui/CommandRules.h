#pragma once

// The ready-made enabled rules of commands, asked of the main window's state; combine them with
// Commands::All().
namespace Commands
{

bool DatabaseConnected();
bool VehicleChosen();
bool LocalDatabase();

} // namespace Commands
