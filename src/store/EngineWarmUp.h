#pragma once

#include "store/Database.h"

// The first attachment of a process to the embedded engine starts the engine (its libraries,
// configuration and lock manager) and opens the database file: some 20 ms. An attachment to a
// database the process holds open already takes about 2. The start makes that first attachment
// on a thread of its own while it builds its windows: the warm-up attaches to the local database
// and stays attached until the program's own connection has been made (OpenConnection waits for
// its attach, then ends it once attached itself), so that the program's attach finds the engine
// running and the file open.
//
// A warm-up that cannot attach (no file yet, a file of an older engine, a server's name) ends
// quietly: the program's own attach meets the same cause and reports it. Only a local file is
// warmed up: a server would count a second login, and a wrong password twice.
namespace EngineWarmUp
{

// Starts a warm-up on `params` (a warm-up still running ends first).
void start(const ConnectionParams& params);

// Waits until the warm-up's attach has ended, attached or not. Another attach to the database
// while the engine is still opening it for the warm-up would wait a whole second for it: the
// program's connection waits here first.
void settle();

// Ends the warm-up: its attachment is detached and its thread has ended when this returns.
// Nothing when none runs.
void end();

} // namespace EngineWarmUp
