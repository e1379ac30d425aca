#pragma once

#include <functional>

// Ending the program on SIGTERM (the session manager at logout, `kill`), SIGINT and SIGHUP the
// way its Exit command ends it. The handler only writes the signal's number to a socket pair; the
// event loop reads it and calls the program's one shut-down, so nothing unsafe runs inside the
// handler.
//
// The embedded Firebird engine puts handlers of its own on SIGTERM and SIGINT when a process
// attaches its first database, and those neither end the program nor let it save: reassert()
// puts ours back, and the store calls it after every attachment.
namespace TerminationSignals
{

// Installs the handlers and the reader; `onSignal` runs on the thread that calls install() (the
// user-interface thread), with the signal's number. A second install() replaces the callback.
void install(std::function<void(int)> onSignal);
// Puts the handlers back where something replaced them; does nothing before install().
void reassert();
// Whether our handler is the one in place for the signal now.
bool handling(int signal);

// Whether a signal has come since the start (from any thread): set by the handler itself, so that
// it holds at once, also while the window thread is held up (a statement that waits for a server).
bool received();
// Runs `heard` with the signal's number on a thread of its own as soon as a signal comes, whatever
// the window thread does: for what must not wait for it (the bound of the program's end). Once per
// process; a second call is ignored. `heard` must not touch the windows.
void whenReceivedElsewhere(std::function<void(int)> heard);
// For tests that end several programs in one process: no signal has come.
void resetForTesting();

} // namespace TerminationSignals
