#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Indexes that the schema's version does not know: they only make reads of large logs quick,
// so a database without them stays the same version. They are added only to a database whose
// version check found or made the program's own schema: one opened with the check switched off,
// of a newer or unknown version, is left exactly as it is.
namespace SearchIndexes
{

struct Index {
    QString name;
    QString table;
    QStringList columns;
    bool descending = false;

    QString createSql() const;
};

// The vehicle's refuellings in the log's order from either end (the first, the latest), its
// trips from the latest departure, and its trips by arrival (the trip book's bounds of a
// refuelling's odometer reading).
const QList<Index>& All();

// Makes those of All() that the database lacks, each in a transaction of its own. An index
// that cannot be made (a user without the right to change the tables, a table that is missing)
// is left out without a word: the reads are slower without it, not wrong.
//
// On small tables (a new database) they are made here and now, in a moment. On large ones
// building them takes seconds, so they are built in the background instead: on a thread of
// its own, on an attachment of its own, while the program reads and writes as usual (the reads
// walk the tables without them meanwhile). That build starts at once, or, while builds are held
// (the start before its main window has painted), when they are released.
void EnsureSearchIndexes(Database& db);

// The start holds background builds until its main window has shown: they then begin when
// released (a build asked for meanwhile waits for that).
void HoldBackgroundBuilds();
void ReleaseBackgroundBuilds();

// Ends the background build, if one runs or waits: the index being built is broken off and
// rolled back, the ones built before stay; its attachment is gone when this returns. The
// connection calls it before it closes, so that nothing holds the file when it is backed up,
// replaced or left at the program's end. The next connection builds what is missing again.
void StopBackgroundBuild();

// Waits until the background build has ended (built, failed or stopped); at once when none
// runs. A build that is held keeps waiting for its release and is not waited for.
void WaitForBackgroundBuild();

// Whether a background build runs or waits for its release.
bool BackgroundBuildPending();

} // namespace SearchIndexes
