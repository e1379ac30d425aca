#pragma once

#include <functional>

#include "store/Connection.h"
#include "store/VersionCheck.h"

class DatabaseReplacement;

// The program's connection as the user meets it: the store opens, checks, upgrades and converts
// and says what it came to (store/Connection.h); here the user is shown it, the conversion of an
// old file runs with its progress, and the program decides whether it goes on.

// Opens the connection and shows what opening told, in order. A local file of an old on-disk
// structure is converted first, with the progress and Cancel, then opened; a conversion that
// failed or was stopped is Failed. Never NeedsConversion; ends nothing.
ConnectOutcome ConnectDatabase(UpgradeBackup backup = UpgradeBackup::Make);

// ConnectDatabase for the callers that cannot go on without the database: true when it is open;
// otherwise (an unreadable database too) the program's end has been asked for
// (EndProgramAfterFailure) and false comes back.
bool ConnectDatabaseOrEnd(UpgradeBackup backup = UpgradeBackup::Make);

// Puts the replacement in place and connects to it (ConnectDatabaseOrEnd); the main window's
// vehicles and list then show its data. False when the program ends. Throws what putInPlace throws.
bool PutInPlaceAndReload(DatabaseReplacement& replacement);

// Ends the program after a failure that has been shown. The program's way, once the event loop
// runs: the main window closes (so its shut-down saves as usual) and the loop ends. The start-up,
// which has no event loop yet, puts a way that does nothing meanwhile and acts on the results
// instead; tests count the ends.
void EndProgramAfterFailure();
// Puts `end` in place of the way the program ends after a failure; returns the way it replaced.
std::function<void()> SetEndAfterFailure(std::function<void()> end);
