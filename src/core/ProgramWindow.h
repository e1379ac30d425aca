#pragma once

#include <QPointer>

#include "core/MainWindowApi.h"
#include "core/Platform.h"

// The program's one window of a class, kept for the run so that what it shows last stays for
// its next showing: made at its first use as a child of the main window (so it goes with it).
template <class Window> Window& ProgramWindow()
{
    static QPointer<Window> window;
    if (!window) {
        MainWindowApi* main = mainWindow();
        window = new Window(main ? main->widget() : nullptr);
    }
    return *window;
}

// Shows that window modally.
template <class Window> int ShowProgramWindow()
{
    return execModal(&ProgramWindow<Window>());
}
