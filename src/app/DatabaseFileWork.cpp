/*
 * Shows a notice on the main window's panel and has a single-shot timer hide it again later.
 */
#include "app/DatabaseFileWork.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "gui/MainWindowApi.h"

void ShowBriefMainNotice(const QString& text, int milliseconds)
{
    MainWindowApi* window = mainWindow();
    if (!window)
        return;
    window->ZobrazPanel(text);
    // With the window's widget as the timer's context, the hide is dropped if that widget is
    // destroyed first.
    QObject* context =
        window->widget() ? static_cast<QObject*>(window->widget()) : QCoreApplication::instance();
    QTimer::singleShot(milliseconds, context, [] {
        if (MainWindowApi* current = mainWindow())
            current->SkryjPanel();
    });
}
