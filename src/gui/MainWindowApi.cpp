#include "gui/MainWindowApi.h"

#include <QCoreApplication>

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

void ShowMainNotice(const QString& text)
{
    if (!g_mainWindow)
        return;
    g_mainWindow->ZobrazPanel(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HideMainNotice()
{
    if (g_mainWindow)
        g_mainWindow->SkryjPanel();
}

void ReloadMainListInMode()
{
    if (!g_mainWindow)
        return;
    const MainListMode mode = appContext().ListMode;
    g_mainWindow->AktualizujSeznamVST(mode == MainListMode::TankVolumeCheck,
                                      mode == MainListMode::SuspiciousCheck);
}
