#include "gui/MainWindowApi.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "core/Commands.h"
#include "gui/TfmNevybranoVozidlo.h"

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
    // The commands that work on the chosen vehicle ask the main window for it, and answer a
    // missing one with the notice; the guard stays, as it copes with no main window too.
    if (window)
        Commands::setVehicleGuard(RequireVehicle);
}

int CurrentVehicleId()
{
    return g_mainWindow ? g_mainWindow->currentVehicleId() : 0;
}

void ShowBriefMainNotice(const QString& text, int milliseconds)
{
    if (!g_mainWindow)
        return;
    g_mainWindow->ZobrazPanel(text);
    QObject* context =
        g_mainWindow->widget() ? static_cast<QObject*>(g_mainWindow->widget()) : QCoreApplication::instance();
    QTimer::singleShot(milliseconds, context, [] {
        if (g_mainWindow)
            g_mainWindow->SkryjPanel();
    });
}
