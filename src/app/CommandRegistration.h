#pragma once

#include <QList>

#include "core/Commands.h"

// Registers the commands of every subsystem with the command registry (core/Commands.h). Called
// once at start, before the main window is made. Each subsystem (and each group of the program's
// own commands) offers its table and a registerCommands() that registers it, and is called from
// here, so nothing depends on static initialisers that a static library may drop.
void RegisterCommands();

// Every subsystem's table, in the order they are registered; the menus and tool bars take the
// captions, pictures, shortcuts and flags of their items from these.
QList<Commands::Table> ProgramCommandTables();
