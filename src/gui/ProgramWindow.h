#pragma once

#include <QPointer>

#include "gui/MainWindowApi.h"
#include "gui/Platform.h"

// The program's one window of a class, kept for the run so that what it shows last stays for
// its next showing: made at its first use as a child of the main window (so it goes with it).
template <class Window> QPointer<Window>& ProgramWindowSlot()
{
    static QPointer<Window> window;
    return window;
}

template <class Window> Window& ProgramWindow()
{
    QPointer<Window>& window = ProgramWindowSlot<Window>();
    if (!window) {
        MainWindowApi* main = mainWindow();
        window = new Window(main ? main->widget() : nullptr);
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
