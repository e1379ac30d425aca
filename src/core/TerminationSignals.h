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

} // namespace TerminationSignals
