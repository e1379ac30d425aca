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
    const QChar mode = appContext().MainListMode;
    g_mainWindow->AktualizujSeznamVST(mode == QLatin1Char('N'), mode == QLatin1Char('T'));
}
