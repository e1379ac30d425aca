#pragma once

// The yardstick of the lists' loads (the main list, the trip book, the ledgers): the statement
// that a list runs, taken from the program, run on its own and every value of every row fetched
// through the engine's client library (DirectRows) into a plain struct, as any reader would hold
// them. Nothing of what the program makes of the rows: a slower read in the program shows against
// it instead of moving with it.

#include <deque>

#include <QString>
#include <QVariantList>

#include "store/DirectRows.h"

class Database;

namespace Bench
{

// Every row of `sql` run with `values`, each filled by `fill(fetched, row)`. Held in a deque: the
// count is not known before the last row, and a deque grows without moving the rows it holds.
template <typename Row, typename Fill>
std::deque<Row> ReadFloorRows(Database& db, const QString& sql, const QVariantList& values, Fill fill)
{
    DirectRows fetched(db, sql, values);
    std::deque<Row> rows;
    while (fetched.next())
        fill(fetched, rows.emplace_back());
    return rows;
}

} // namespace Bench
