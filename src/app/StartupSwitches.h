#pragma once

#include <QStringList>

// The command-line switches of the start-up (the connection reads "-nodbcheck" itself). "-delayed" counts
// only as the first argument (after the program name); the others count wherever they stand, the program name
// included, and are compared exactly (case-sensitive).
struct StartupSwitches {
    bool delayed = false; // "-delayed": wait before starting (a restart after deleting the database)
    bool net = false;     // "-net": use the remote database when one is configured
    bool flash = false;   // "-flash": portable mode, data beside the program
    bool diag = false;    // "-diag": show the developer console's menu item

    // `arguments` as QCoreApplication::arguments() gives them: the program first.
    static StartupSwitches parse(const QStringList& arguments);
};

// Whether this run is portable ("-flash": the data beside the program, no update check); the
// start-up sets it from the switches. False until it is set.
bool PortableMode();
void SetPortableMode(bool portable);
