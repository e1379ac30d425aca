/*
 * Returns the first visible top-level widget named LongWorkProgress, or null.
 */
#include "ProgressWindow.h"

#include <QApplication>
#include <QWidget>

QWidget* VisibleProgressWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("LongWorkProgress") && window->isVisible())
            return window;
    return nullptr;
}
