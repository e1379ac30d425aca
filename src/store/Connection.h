#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "store/Database.h"
#include "store/StoreNotice.h"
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

// What opening the connection came to, with what the user is to be told, in order; the program
// shows it and decides whether it goes on (app: ConnectDatabase).
enum class ConnectOutcome {
    Connected,       // open (the database may still be unchanged, for example with a newer major
                     // version, or when the backup before an upgrade failed)
    TooOld,          // open, but without a version table: left as it is
    NeedsConversion, // a local file of an old on-disk structure, not open: ConvertOldDatabaseFile,
                     // then open again (a second time in a run it is Failed instead)
    Unreadable,      // the user may attach to the database but not read it: closed again
    Failed,          // not open, or open with a failed upgrade: the program cannot go on
};
struct ConnectResult {
    ConnectOutcome outcome = ConnectOutcome::Failed;
    StoreNotices notices;
    bool opened() const { return outcome == ConnectOutcome::Connected || outcome == ConnectOutcome::TooOld; }
};

// Opens the connection when it is not open (does nothing when it is), makes sure that the user
// may read the database, and then, unless the version check is off, checks and upgrades the
// schema; only a database of the program's own schema gets the search indexes. `backup` is for
// the upgrade of version 1. Shows nothing and ends nothing.
ConnectResult OpenConnection(UpgradeBackup backup = UpgradeBackup::Make);

// The conversion of a local database file in an old on-disk structure (NeedsConversion), while
// no connection is open: a backup of the file first, then the old backup tool configured
// ([adresare] StaryGbak) and a restore by this engine. Runs as long work (its progress and its
// stop, LongOperation), whose first text is OldDatabaseConversionText(); a stop throws
// LongOperation::Cancelled with the file as it was.
struct ConversionOutcome {
    bool converted = false;
    StoreNotices notices;
};
ConversionOutcome ConvertOldDatabaseFile();
QString OldDatabaseConversionText();

// OpenConnection (and a conversion it needs) for a caller with no user to tell (a tool, a test):
// the notices go to the log. True when the database is open.
bool PripojDBExecute(UpgradeBackup backup = UpgradeBackup::Make);

// Closes the connection; a transaction still running is rolled back, never committed. A
// background build of the search indexes ends first (see SearchIndexes::StopBackgroundBuild).
void OdpojDBExecute();

// The upper-cased engine message that tells that a file has an on-disk structure this engine
// cannot read.
bool IsOldOnDiskStructureError(const QString& message);
// The engine message that tells that another process holds a local file open: the embedded engine
// opens a file for one process only (a second copy of the program, a tool such as isql).
bool IsFileHeldByAnotherProcessError(const QString& message);
