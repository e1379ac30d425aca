/*
 * Holds the main window pointer that setMainWindow stores; null until set.
 */
#include "core/MainWindowApi.h"

namespace
{
MainWindowApi* g_mainWindow = nullptr;
}

MainWindowApi* mainWindow()
{
    return g_mainWindow;
}

void setMainWindow(MainWindowApi* window)
{
    g_mainWindow = window;
}
