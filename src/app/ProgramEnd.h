#pragma once

class QWidget;

// The end of the program asked for from outside its Exit command: a termination signal, or the
// main window closed while long work runs. The program then ends as its Exit command ends it,
// through the main window's shut-down, but never inside running work: a long operation is asked to
// stop first (it rolls back and leaves nothing behind), then the windows shown modally are closed
// (as cancelled), one after the other since each runs an event loop of its own, then the main
// window, and the event loop ends.
namespace ProgramEnd
{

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
