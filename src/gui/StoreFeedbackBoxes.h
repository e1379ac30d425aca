#pragma once

// Shows what the store reports (store/StoreFeedback.h) as the windows show everything else: the
// program's message boxes, the desktop's plain boxes, the main window's busy notice; the end of
// the program closes the main window (so its shut-down runs) and leaves the event loop; a database
// put in place reloads the main window's vehicles and list. The program installs it as it starts.
void InstallStoreFeedback();
