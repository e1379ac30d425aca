#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "store/Database.h"
#include "store/VersionCheck.h"

// The program's one connection (Database::main(), IBDatabase1): opening it with the version
// check and upgrades, closing it.

// "-nodbcheck" anywhere among the program's arguments (also as the only one).
bool HasNoDbCheckSwitch(const QStringList& arguments);
// Whether opening runs the version check; the start-up sets it from the arguments once.
void SetVersionCheckEnabled(bool enabled);
// Whether the connection goes to the remote database ("-net" with a remote location configured)
// rather than the local file; the start-up decides it. False until it is set.
bool RemoteDatabaseChosen();
void SetRemoteDatabaseChosen(bool remote);

// What the connection is opened with: the local file embedded, or with the remote database chosen
// [pripojeni] RemDBLocation as RemDBUser with RemDBPwd deciphered.
ConnectionParams CurrentConnectionParams();
ConnectionParams RemoteConnectionParams();

// What opening the connection came to.
enum class ConnectOutcome {
    Connected,  // open (the database may still be unchanged, for example without a version
                // table, or when the backup before an upgrade failed)
    Unreadable, // the user may attach to the database but not read it: told, and closed again
    EndProgram, // the reason has been shown, the connection may be closed, and the program end
                // handler has been called
};

// Opens the connection when it is not open (does nothing when it is), makes sure that the user
// may read the database, and then, unless the version check is off, checks and upgrades the
// schema; only a database of the program's own schema gets the search indexes. A database file
// in an old on-disk structure is converted first when an old backup tool is configured
// ([adresare] StaryGbak). What the user is told goes through StoreFeedback. `backup` is for the
// upgrade of version 1.
ConnectOutcome OpenConnection(UpgradeBackup backup = UpgradeBackup::Make);

// OpenConnection for the callers that cannot go on without the database: true when it is open,
// false when the program must end (an unreadable database too; the end handler has been called).
bool PripojDBExecute(UpgradeBackup backup = UpgradeBackup::Make);

// Closes the connection; a transaction still running is rolled back, never committed. A
// background build of the search indexes ends first (see SearchIndexes::StopBackgroundBuild).
void OdpojDBExecute();

// Called when a connect call decides that the program must end: asks the installed
// StoreFeedback::endProgram (the program's: close the main window so that its shut-down runs, once
// the event loop runs). The start-up, which has no event loop yet, puts a handler that does nothing
// there meanwhile and acts on PripojDBExecute's false result instead.
void EndProgramAfterFailure();

// The upper-cased engine message that tells that a file has an on-disk structure this engine
// cannot read.
bool IsOldOnDiskStructureError(const QString& message);
