// Linked into every window test program as an object of its own (so no link drops it): every
// TestEnvironment there starts with the program's real desktop seams, no associated programs,
// neither the program's start nor its end under way and the screen density of 96 dpi, and ends
// with the real seams back and those phases over.

#include "TestEnvironment.h"
#include "TestSupport.h"
#include "gui/Platform.h"
#include "gui/ProgramPhase.h"
#include "gui/WindowPlacement.h"

namespace
{

void resetRunPhase()
{
    ProgramPhase::setStarting(false);
    ProgramPhase::setEnding(false);
    WindowPlacement::SetScreenDpiAddedPercent(0);
}

const bool hooksInstalled = [] {
    SetTestWorldHooks({.begin =
                           [] {
                               resetPlatform();
                               setAssociatedPrograms({});
                               resetRunPhase();
                           },
                       .end =
                           [] {
                               resetPlatform();
                               resetRunPhase();
                           }});
    return true;
}();

} // namespace
