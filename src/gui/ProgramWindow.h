#pragma once

#include <QPointer>

#include "gui/MainWindowApi.h"
#include "gui/Platform.h"

// The program's one window of a class, kept for the run so that what it shows last stays for
// its next showing: made at its first use as a child of the main window (so it goes with it).
// Every window that may exist only once is reached through these: a second opening finds the
// existing window instead of making another.
template <class Window> QPointer<Window>& ProgramWindowSlot()
{
    static QPointer<Window> window;
    return window;
}

// `parent`, when given, owns the window instead of the main window.
template <class Window> Window& ProgramWindow(QWidget* parent = nullptr)
{
    QPointer<Window>& window = ProgramWindowSlot<Window>();
    if (!window) {
        MainWindowApi* main = mainWindow();
        window = new Window(parent ? parent : main ? main->widget() : nullptr);
    }
    return *window;
}

// That window when it has been made already, else nullptr (a caller that only adjusts a window
// which exists does not make one).
template <class Window> Window* ExistingProgramWindow()
{
    return ProgramWindowSlot<Window>().data();
}

// Shows that window modally.
template <class Window> int ShowProgramWindow()
{
    return execModal(&ProgramWindow<Window>());
}

// Shows that window beside the others, brought to the front (also when it is showing already).
template <class Window> Window& ShowProgramWindowInFront(QWidget* parent = nullptr)
{
    Window& window = ProgramWindow<Window>(parent);
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}
