#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "store/Database.h"

// The database maintenance without its windows: rows left behind by deleted vehicles, and the
// rebuild of a local database file through a backup and a restore.

// A per-vehicle table whose rows of vehicles that no longer exist are deleted, and the key (section
// "Dialogs") of the notice shown while it is cleaned.
struct OrphanTable {
    QString table;
    QString noticeKey;
};

// The cleaned tables in their order. Trip documents, tyre changes and odometer replacements are
// not among them: they stay as they are.
const QList<OrphanTable>& OrphanTables();

// Deletes the rows of each of OrphanTables() whose vehicle (aid) is not in auta, in that order and
// all in one transaction: a failure deletes nothing at all. `beforeTable` runs before each table.
// Throws DatabaseError.
void DeleteOrphanRows(Database& db, const std::function<void(const OrphanTable&)>& beforeTable = {});

// Where the rebuild keeps its backup while it runs: the private temporary folder, or the data
// folder when there is none; and the backup's name there.
QString MaintenanceWorkFolder();
QString MaintenanceWorkFileName();

// Rebuilds the closed local database file `database` through the engine's own backup and restore:
// a backup into MaintenanceWorkFileName() in `workFolder`, restored into a new file beside the
// database, checked to open, and only then renamed over it in one step. Runs in this process
// through the services API as `user`. On any failure the database file is unchanged and FileError
// or DatabaseError is thrown. The temporary files are gone afterwards in either case.
// `betweenSteps`, when given, runs after the backup and after the restore; whatever it throws
// leaves the database file unchanged too.
void RebuildDatabaseFile(const QString& database, const QString& workFolder, const QString& user,
                         const QString& password, const std::function<void()>& betweenSteps = {});
