#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/TextAid.h"
#include "store/Database.h"

// The petrol stations (pumpy) and fuel names (nazvy_paliv) as their windows keep them, and the
// fidelity points (body). Each action runs in one transaction of its own; statements throw
// DatabaseError.
namespace CodeLists
{

enum class Table { PetrolStations, FuelNames };

// The row that the default rows and the import rely on: station 1, fuel name 2.
int ProtectedId(Table table);

// One row; the note only for stations (empty for a NULL note).
struct Entry {
    int id = 0;
    QString name;
    QString note;
};

// Every row, ordered by name with the locale's case-sensitive comparison.
QList<Entry> ReadList(Database& db, Table table);
// The row with this id; none when there is no such row.
std::optional<Entry> ReadEntry(Database& db, Table table, int id);

// Why an action was refused: the message (section "Dialogs") and its arguments, in order.
struct Refusal {
    LangKey message;
    QStringList args;
    QString text() const; // the message with its arguments filled in
};

// Saves a name (and for stations a note) as typed: a new row when id is 0, else row id. Refused
// when another row has the same name in any letter case, since the other windows find their rows
// by name. The caller does not save a blank name.
std::optional<Refusal> Save(Database& db, Table table, int id, const QString& name, const QString& note = {});

// Deletes row id unless it is the protected row or a refuelling of any vehicle uses it.
std::optional<Refusal> Delete(Database& db, Table table, int id);

} // namespace CodeLists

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
