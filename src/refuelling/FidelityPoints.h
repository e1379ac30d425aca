#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "store/Database.h"

// The fidelity points (body). Each action runs in one transaction of its own; statements throw
// DatabaseError.
namespace FidelityPoints
{

constexpr int kNameLength = 20; // body.nazev

// One row of body; a NULL name is none, which differs from an empty one.
struct Entry {
    int id = 0;
    QDate date;
    std::optional<QString> name;
    int points = 0;
};

// Every row, in the order the database returns them.
QList<Entry> ReadList(Database& db);
std::optional<Entry> ReadEntry(Database& db, int id);
// The programme names in use, without blank ones, ordered as the database returns DISTINCT.
QStringList ReadNames(Database& db);
// The programme names a field offers to choose from: ReadNames, or none when they cannot be read.
// They are only offered, so a failure leaves the field to be typed into and goes to the log rather
// than to the user. Runs in a transaction of its own; never throws.
QStringList NamesToOffer(Database& db);

// The points of a sign ("+" or "-") and the typed digits. The digits may exceed the column's
// range; the engine refuses such a value when it is saved.
qint64 SignedPoints(const QString& sign, const QString& digits);

// Saves a row: a new one when id is 0, else row id. An empty name is stored empty, not NULL.
void Save(Database& db, int id, const QDate& date, const QString& name, qint64 points);
void Delete(Database& db, int id);

// The sum of every row named as row id is; NULL (an invalid QVariant) when that row has no name
// or does not exist. Rows with an empty name are summed together.
QVariant Total(Database& db, int id);

// Gives every row without a name (NULL or empty) this one; a blank name changes nothing.
// Returns the number of rows named.
int NameBlankRows(Database& db, const QString& name);

} // namespace FidelityPoints
