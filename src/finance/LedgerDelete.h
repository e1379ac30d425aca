#pragma once

#include <optional>

#include <QList>

#include "finance/LedgerKind.h"
#include "store/Database.h"

// Deleting ledger rows. Throws DatabaseError; a failure leaves everything as it was.
namespace Finance
{

enum class SeriesScope {
    OnlyThis,   // the row alone, also when it belongs to a series
    WholeSeries // every row sharing its series number
};

// The series number of a recurring expenditure; none for a single row, a missing one and every
// income. Reads in the running transaction, if any.
std::optional<int> SeriesOf(Database& db, const LedgerKind& kind, int id);

// Deletes the row, or with WholeSeries every row of its series, and clears every repair link
// (opravy.vid … vid5) to a deleted row, all in one transaction; upgraded databases have no
// foreign keys to do it. Returns the ids deleted (none when the row is gone).
QList<int> DeleteEntry(Database& db, const LedgerKind& kind, int id, SeriesScope scope);

} // namespace Finance
