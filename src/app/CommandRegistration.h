#pragma once

// Registers the commands of every subsystem with the command registry (core/Commands.h). Called
// once at start, before the main window is made. Each subsystem offers a registerCommands() of
// its own and is called from here, so nothing depends on static initialisers that a static
// library may drop.
void RegisterCommands();
