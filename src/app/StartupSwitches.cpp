/*
 * Parses the start-up switches from the argument list and holds the portable-mode flag for the
 * whole process.
 */
#include "app/StartupSwitches.h"

StartupSwitches StartupSwitches::parse(const QStringList& arguments)
{
    StartupSwitches s;
    // Checked only right after the program name; "-delayed" anywhere else is ignored.
    s.delayed = arguments.size() > 1 && arguments.at(1) == QLatin1String("-delayed");
    s.net = arguments.contains(QStringLiteral("-net"));
    s.flash = arguments.contains(QStringLiteral("-flash"));
    s.diag = arguments.contains(QStringLiteral("-diag"));
    return s;
}

namespace
{
bool g_portableMode = false;
} // namespace

bool PortableMode()
{
    return g_portableMode;
}

void SetPortableMode(bool portable)
{
    g_portableMode = portable;
}
