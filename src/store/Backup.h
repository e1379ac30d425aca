#pragma once

#include <functional>

#include <QDateTime>
#include <QFileInfoList>
#include <QString>

#include "store/StoreNotice.h"

// Backup copies of the database: local copies in the backup folder, or the backup a Firebird
// server makes of its database, fetched into the backup folder.

// [adresare] zalohy, default DataFolder + "backup/"; trailing "/".
QString BackupFolder();

// The description as it goes into a file name: no "/", "\\", "..", NUL or control characters.
QString BackupDescriptionForFileName(const QString& description);

// "Vozlog (dd-mm-yyyy hh-mm-ss) -<description>-.bkp" (automatic) or ".bak" (made by the user).
QString LocalBackupFileName(const QDateTime& time, const QString& description, bool byUser);

// A remote location split into the server ("host" or "host/port") and the database path on it:
// "srv:/path", "srv:C:\path" or "\\srv\C:\path". False for a plain local path ("/path",
// "C:\path") or anything without a server.
struct ServerLocation {
    QString server;
    QString path;
};
bool SplitServerLocation(const QString& location, ServerLocation* result);

// The database path without its extension + " (dd-mm-yyyy hh-mm-ss) -<description>-.fbk".
QString ServerBackupFileName(const QString& databasePath, const QDateTime& time, const QString& description);

// The name of a server database's backup in the backup folder: ServerBackupFileName's file name.
QString ServerBackupLocalName(const QString& databasePath, const QDateTime& time, const QString& description);

// The copies in the backup folder: all (local copies "*.b??" and server backups "*.fbk") or only
// the automatic ones ("*.bkp"), newest first (by modification time, then by name). A folder that does not
// exist has none; one that cannot be read throws FileError.
QFileInfoList ListBackups(bool all);

// Deletes the oldest automatic copies until at most `keep` are left; keep <= 0 keeps all. Copies
// made by the user are never touched. Stops at the first file that cannot be deleted (or when
// the folder cannot be read).
void PruneAutomaticBackups(int keep);

// Copies the local database into `target` (replacing it) as it stood when the copy began, also
// while the connection writes to it meanwhile: the engine holds the main file still during the
// copy and ends that on every path, also when the copy fails. The copy opens as a database of
// its own. `afterChunk` runs after each chunk copied (tests write meanwhile). Throws FileError
// or DatabaseError; `target` is then unchanged.
void CopyDatabaseSnapshot(const QString& target, const std::function<void()>& afterChunk = {});

// Ends the backup state that a copy of the local database left when the program ended during it
// (killed, a power cut): the main file stays held still and every change goes into the difference
// file beside it for good, and the main file alone no longer opens. END BACKUP merges the changes
// into the main file and removes the difference file. Only the file's header is read when it is in
// no backup state, so that the start stays quick; a missing file, or one of another engine, is
// left to the connection to report. The caller makes sure that no other program uses the database
// (a copy of another program would be ended with it). True when a backup state was ended; throws
// DatabaseError.
bool EndLeftoverBackupState();

// What a backup came to: whether the copy was made, where it is, and what the user is to be told.
struct BackupOutcome {
    bool made = false;
    StoreNotices notices;
    QString file; // the full path of the copy made; empty when none was
};

// The one backup entry point (the program shows its outcome: gui/StoreNoticeBoxes.h
// CreateDatabaseBackup). Local database: copies the database (CopyDatabaseSnapshot) into the
// backup folder (replacing a copy of the same name); an automatic copy then prunes to [obecne]
// PocetZaloh and comes with the information "DBBackupCreated". Remote database: the server's
// backup comes through its services into the backup folder (ServerBackupLocalName), for the owner
// only, written whole; waits for its outcome. A failure abandons the transaction running and
// comes with the standard error of the reason, led by "CantBackupDB" for a copy the user asked for
// and by "CantBackupDBActionTerminate" for an automatic one (a remote location without a server
// fails without a notice); the caller then stops without a message of its own.
BackupOutcome BackupDatabase(const QString& description, bool byUser);

// The automatic backup "BeforeImport" (BackupDatabase) that an import makes once its rows are
// checked and before it stores them.
BackupOutcome ImportBackup();

// The automatic copy at start: a local ".bkp" copy described by "BackupDBAutomat", then the
// pruning, without any message whether it succeeds or not.
bool CreateStartupBackup();
