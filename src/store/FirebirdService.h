#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// Backups and restores through the Firebird services API, in this process: no external tool,
// no password on a command line, and the real outcome of the service.

// Where the service runs and as whom. An empty server is the embedded engine of this process
// (local files); otherwise "host" or "host/port" of a Firebird server.
struct ServiceTarget {
    QString server;
    QString user;
    QString password;
};

// Writes a backup (.fbk) of `database` to `backupFile`; both paths are as the service's side
// sees them. Waits for the end, letting the user interface repaint meanwhile. Throws
// DatabaseError with the service's message when the service cannot start or fails. Returns the
// service's output lines.
QStringList BackupDatabase(const ServiceTarget& target, const QString& database, const QString& backupFile);

// Writes a backup of `database` (as the service's side sees it) into `out` on this side, as the
// service sends it: the file is the caller's own, wherever the service runs. Throws DatabaseError
// when the service cannot start or fails. A write that fails ends it; `out` keeps that failure
// (a whole-file save's finish() throws it).
void BackupDatabaseInto(const ServiceTarget& target, const QString& database, QIODevice& out);

// Restores `backupFile` into a new database file `database` (which must not exist yet).
// Throws DatabaseError like BackupDatabase; a failed restore may leave a partial file behind,
// which the caller removes.
QStringList RestoreDatabase(const ServiceTarget& target, const QString& backupFile, const QString& database);

// Has the engine check every page and record of `database` (a full validation that mends
// nothing). Returns the service's output lines. Throws DatabaseError when the service cannot
// run or finds anything wrong; the message is the engine's summary of what it found.
QStringList ValidateDatabase(const ServiceTarget& target, const QString& database);
