#pragma once

class QWidget;

// The end of the program asked for from outside its Exit command: a termination signal, or the
// main window closed while long work runs. The program then ends as its Exit command ends it,
// through the main window's shut-down, but never inside running work: a long operation is asked to
// stop first (it commits nothing from then on; the window goes on without a worker whose engine
// still undoes its statement), then the windows shown modally are closed (as cancelled), one after
// the other since each runs an event loop of its own, then the main window, and the event loop
// ends.
//
// The end is bounded: kEndSeconds after it was asked for (a termination signal is heard for this
// on a thread of its own, also while the window thread waits in a statement) or after the event
// loop ended, the process ends whatever is still left: a worker whose statement the engine still
// undoes, a detach or a rollback that a server which does not answer holds up. That leaves nothing
// half done: once a signal has come nothing written is committed (store/Database), what was not
// committed is rolled back by the engine (at the database's next attachment) or by the server
// (when the connection goes), and the settings were written before.
namespace ProgramEnd
{

constexpr int kEndSeconds = 3;

// Makes the end bounded as above; the program's start calls it, tests that end a program in their
// own process leave it off.
void boundTheEnd();
// The event loop has ended: the bound runs from now on, if it does not run yet.
void ending();

// The window whose closing ends the program (the main window); the end waits while it is not
// shown yet, and only closes the start's questions until then.
void setWindow(QWidget* window);

// Asks for the end; a second request while the first is under way does nothing.
void request();

// Whether the end was asked for: the start goes no further then.
bool requested();

// Whether the end has run to its close of the window.
bool finished();

// Forgets a request, for tests that end several programs in one process.
void resetForTesting();

} // namespace ProgramEnd
