#pragma once

#include <optional>

#include <QString>

class QSqlDatabase;

// How messages name a stored record: as the user knows it from the windows, never by its table
// and id. "the refuelling of 3/12/2026 at 45,000 km", "the driver Jan Novák".

// The record `id` of `table`, read in the running transaction of `db` (a read that waits for no
// lock); without an id, or when the record cannot be read, what the table holds ("a refuelling").
// A table the program does not name (or none) is "a record".
QString NameOfRecord(const QSqlDatabase& db, const QString& table, std::optional<qint64> id);

// What a table holds, as NameOfRecord names it without a record.
QString NameOfRecords(const QString& table);
