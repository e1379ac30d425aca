#pragma once

#include <QString>

#include "FakeMainWindow.h"
#include "TestSupport.h"

// What a window test stands on, made in init() and dropped in cleanup(): a temporary data folder
// with its own settings and English texts, scripted message boxes, recorded desktop calls and a
// stand-in main window that reports a connected database (no vehicle chosen). Dropping it closes
// the program's database connection and clears the registered commands, then lets go of the main
// window, the recorders and the data folder in that order. A test that changes the default locale
// puts it back itself.
class WindowTestWorld
{
public:
    WindowTestWorld();
    ~WindowTestWorld();
    WindowTestWorld(const WindowTestWorld&) = delete;
    WindowTestWorld& operator=(const WindowTestWorld&) = delete;

    // The main window with `vehicle` chosen (the first of its list), shown as `name`.
    void chooseVehicle(int vehicle, const QString& name);

    TestEnvironment env;
    ScriptedDialogs dialogs;
    DesktopRecorder desktop;
    FakeMainWindow main;
};
