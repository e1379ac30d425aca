// Linked into every window test program as an object of its own (so no link drops it): every
// TestEnvironment there starts with the program's real desktop seams and no associated programs,
// and ends with the real seams back.

#include "TestEnvironment.h"
#include "TestSupport.h"
#include "gui/Platform.h"

namespace
{

const bool hooksInstalled = [] {
    SetTestWorldHooks({.begin =
                           [] {
                               resetPlatform();
                               setAssociatedPrograms({});
                           },
                       .end = [] { resetPlatform(); }});
    return true;
}();

} // namespace
