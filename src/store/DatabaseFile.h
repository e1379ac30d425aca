#pragma once

#include <functional>

#include <QString>

// Replacing database files without ever losing the current one.

// Copies `source` into a new temporary file in `folder`, flushed to disk, and returns its path.
// `afterChunk`, when given, runs after each chunk (of 1 MiB) is written. Throws FileError (and
// whatever `afterChunk` throws); nothing is left behind then.
QString CopyToTemporary(const QString& source, const QString& folder,
                        const std::function<void()>& afterChunk = {});

// Renames a finished file (such as CopyToTemporary's) over the target in one atomic step (same
// file system), keeping the target's permissions: afterwards target is either the complete file
// or unchanged. On failure removes the file and throws FileError.
void RenameOver(const QString& finished, const QString& target);

// Opens the file as a Firebird database with the local credentials and closes it again; an old
// on-disk structure counts as a database (the connection converts it). Throws DatabaseError
// when it is no database or cannot be opened.
void CheckIsDatabase(const QString& path);

// Whether two paths name the same existing file (also through links).
bool IsSameFile(const QString& a, const QString& b);

// Puts the database file `source` (a restored backup, a database taken over from elsewhere) in
// place of the current local database and connects to it, with DatabaseCopiedIn set so that an
// upgrade makes no second backup; then reloads the main window's vehicles and list.
// The current database is never deleted first: the source is copied beside it, checked to be a
// Firebird database and renamed over it. When anything fails before that rename (the source is
// the current database itself, cannot be read, is no database, the copy fails), the unchanged
// database is connected again (when it was connected) and FileError or DatabaseError is thrown.
// Also serves when there is no current database yet (the start-up's take-over).
// Otherwise returns PripojDBExecute's result (false: the program must end, already reported).
bool PutDatabaseInPlace(const QString& source);
