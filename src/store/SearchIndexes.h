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

// Creates those of All() that the database lacks, each in a transaction of its own. An index
// that cannot be made (a user without the right to change the tables, a table that is missing)
// is left out without a word: the reads are slower without it, not wrong.
void EnsureSearchIndexes(Database& db);

} // namespace SearchIndexes
