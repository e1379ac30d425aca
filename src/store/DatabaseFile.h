#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "store/VersionCheck.h"

// Replacing database files without ever losing the current one.

class WholeFileSave;

// Copies `source` into a whole-file save (core/WholeFileSave.h) and finishes it: the copy is then
// complete on the disk, under the save's temporary path, for the caller to check and commit.
// `afterChunk`, when given, runs after each chunk (of 1 MiB) is written. Throws FileError (and
// whatever `afterChunk` throws); the save's temporary file is removed then.
void CopyFileInto(const QString& source, WholeFileSave& save, const std::function<void()>& afterChunk = {});
// The step between the chunks of a copy of `file` (CopyFileInto's chunks) inside long work: it
// reports the share of the copy done as the work's progress, from `from` to `to`, and stops the
// work when it is to stop (LongOperation::step).
std::function<void()> CopySteps(const QString& file, double from, double to);

// Opens the file as a Firebird database with the local credentials, checks that it is a
// database of this program, and closes it again. Throws DatabaseError, with a message that says
// why, when it is no database, cannot be opened, is another program's database (without the
// vehicles and refuellings) or one of this program too old for it (without the version table).
// An old on-disk structure passes unread: the connection converts it.
void CheckIsProgramDatabase(const QString& path);

// Whether the file is a backup in the engine's own format (".fbk", as a server's backup is kept),
// which becomes a database only through a restore.
bool IsServiceBackupFile(const QString& path);

// Whether two paths name the same existing file (also through links).
bool IsSameFile(const QString& a, const QString& b);

// A database file (a restored backup, a database taken over from elsewhere) made ready to take
// the place of the current local database: copied beside it and checked to be a database of
// this program, while the current database stays as it is and connected. What is refused is
// refused before anything else is done: the caller can make its backup of the current
// database between the two steps. The copy is removed unless it is put in place.
class DatabaseReplacement
{
public:
    // Refuses, with FileError or DatabaseError, a source that is the current database itself,
    // does not exist, cannot be copied, or is no database of this program
    // (CheckIsProgramDatabase); nothing is changed then. Also serves when there is no current
    // database yet (the start-up's take-over). A backup in the engine's format
    // (IsServiceBackupFile) is restored by the engine of this process instead of copied.
    // `afterChunk` runs after each chunk of the copy (CopyFileInto).
    explicit DatabaseReplacement(const QString& source, const std::function<void()>& afterChunk = {});
    ~DatabaseReplacement();
    DatabaseReplacement(const DatabaseReplacement&) = delete;
    DatabaseReplacement& operator=(const DatabaseReplacement&) = delete;

    // How the caller connects (the program: app's ConnectDatabaseOrEnd, which tells what opening
    // came to); true when the database is open.
    using Connect = std::function<bool(UpgradeBackup)>;
    // Closes the connection, renames the copy over the current database and connects to it with
    // `connect`, so that an upgrade makes no second backup (UpgradeBackup::Skip), and returns its
    // result; what shows the data then reloads it. When the rename fails the unchanged database
    // is connected again (when it was connected) and FileError is thrown.
    bool putInPlace(const Connect& connect);

private:
    std::unique_ptr<WholeFileSave> m_copy; // none once put in place
};

// Both steps of a DatabaseReplacement at once, for a caller with nothing to do between them and
// no user to tell (PripojDBExecute).
bool PutDatabaseInPlace(const QString& source, const std::function<void()>& afterChunk = {});
