#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "core/TextAid.h"
#include "store/Database.h"

// The office's code lists: the driving-licence groups (ridicaky), the positions of drivers and
// contacts (pozice) and the company categories (kategorie_firem). Each action runs in one
// transaction of its own; statements throw DatabaseError and leave nothing written.
namespace OfficeCodeLists
{

// The only tables these functions name; no table name ever comes from outside.
enum class List { LicenceGroups, Positions, CompanyCategories };

// Longest name of a list that can be typed (the group's column is three characters wide).
int NameLength(List list);
constexpr int kNoteLength = 50; // typing only: stored notes may be longer and are kept whole

// One row: the name (skupina or nazev) and the second column (popis or poznamka; a NULL one is
// empty).
struct Entry {
    int id = 0;
    QString name;
    QString note;
};

// Every row, in the order the database returns them.
QList<Entry> ReadList(Database& db, List list);
std::optional<Entry> ReadEntry(Database& db, List list, int id);

enum class SaveOutcome {
    Saved,
    Ignored,  // a blank name: nothing is written and nothing is said
    Duplicate // another row has this name in any letter case: "RecordExistsChooseAnother"
};

// Saves a name and a note as typed: a new row when id is 0, else row id. The duplicate test runs
// on the engine (UPPER on both sides), so letter case is folded as the database's collation does
// it; the row itself is excluded, so a rename that changes only the case succeeds.
SaveOutcome Save(Database& db, List list, int id, const QString& name, const QString& note);

// Why a row was not deleted: the message (section "Dialogs") and the row's name that fills it.
struct UsedRow {
    LangKey message;
    QString name;
    QString text() const;
};

// Deletes row id unless a row of another table refers to it; the tests run in a fixed order and
// the first that finds a row refuses.
std::optional<UsedRow> Delete(Database& db, List list, int id);

} // namespace OfficeCodeLists
