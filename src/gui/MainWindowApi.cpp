#include "gui/MainWindowApi.h"

#include "core/AppContext.h"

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

void ReloadMainListInMode()
{
    if (!g_mainWindow)
        return;
    const QChar mode = appContext().MainListMode;
    g_mainWindow->AktualizujSeznamVST(mode == QLatin1Char('N'), mode == QLatin1Char('T'));
}
