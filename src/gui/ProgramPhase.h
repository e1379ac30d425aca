#pragma once

// Where the program's run is, as the main window tells it: its start (from the main window's
// set-up to the end of the start's sequence) and its end (while the main window closes the
// program's windows). The windows and notices that behave differently then ask here; both are
// false where no main window runs.
namespace ProgramPhase
{

bool starting();
void setStarting(bool starting);

bool ending();
void setEnding(bool ending);

} // namespace ProgramPhase
