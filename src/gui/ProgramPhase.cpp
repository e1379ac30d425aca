/*
 * Keeps the program's start and end phases as two flags, both false until a setter changes them.
 */
#include "gui/ProgramPhase.h"

namespace ProgramPhase
{

namespace
{
bool g_starting = false;
bool g_ending = false;
} // namespace

bool starting()
{
    return g_starting;
}

void setStarting(bool starting)
{
    g_starting = starting;
}

bool ending()
{
    return g_ending;
}

void setEnding(bool ending)
{
    g_ending = ending;
}

} // namespace ProgramPhase
