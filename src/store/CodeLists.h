#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/TextAid.h"
#include "store/Database.h"

// The named code lists: small tables of names (and for some a note) that other rows refer to
// by id. One set of functions keeps them all; what tells the lists apart (the table and its
// columns, the rows that use an entry, the messages) is a description of each list. Statements
// throw DatabaseError; every change runs in one transaction and leaves nothing half written.

// A table whose rows refer to a list's entries.
struct CodeListUse {
    QString table;
    QString column;
    LangKey refusal;        // refuses a deletion; %s = the entry's name
    bool namesDate = false; // the refusal's second argument is the date (datum) of a using row
};

struct CodeListDescription {
    // Fixed names only: the SQL text is built from these, every value is bound.
    QString table;
    QString nameColumn;
    QString noteColumn; // empty: the list has no note
    QString generator;  // of new ids; empty: gid_ + the table
    int nameLength = 50;
    bool refusesLongNames = false; // a longer name is refused rather than left to the engine
    LangKey tooLong{};             // %d = nameLength
    LangKey duplicate{};
    int protectedId = 0; // an entry that the program relies on and never deletes; 0: none
    LangKey protectedRefusal{};
    QList<CodeListUse> uses;   // tested in this order
    bool sortedByName = false; // by the locale's case-sensitive order, else database order
};

// The lists of fixed description.
enum class CodeList {
    PaymentTypes,
    FuelNames,
    PetrolStations,
    VehicleTypes,
    Owners,
    Fuels,
    LicenceGroups,
    Positions,
    CompanyCategories,
};
const CodeListDescription& DescriptionOf(CodeList list);

// One entry; a NULL note (or a list without notes) gives an empty one.
struct CodeListEntry {
    int id = 0;
    QString name;
    QString note;
};

// What a save or a deletion came to.
struct CodeListOutcome {
    enum Kind {
        Done,      // saved or deleted
        Ignored,   // a blank name: nothing is written and nothing is said
        Duplicate, // another entry has this name in any letter case
        TooLong,   // a longer name than the list takes
        Protected, // the entry the program relies on
        InUse,     // a row of another table refers to the entry
    };
    Kind kind = Done;
    LangKey message{}; // the refusal (section "Dialogs"); none for Done and Ignored
    QVariantList args; // the refusal's arguments, in order
    bool refused() const { return kind != Done && kind != Ignored; }
    // The message with its arguments filled in; empty without a message.
    QString text() const;
};

// Every entry, in the order the description asks for.
QList<CodeListEntry> ReadCodeList(Database& db, const CodeListDescription& list);
QList<CodeListEntry> ReadCodeList(Database& db, CodeList list);
// The entry with this id; none when there is no such entry.
std::optional<CodeListEntry> ReadCodeListEntry(Database& db, const CodeListDescription& list, int id);
std::optional<CodeListEntry> ReadCodeListEntry(Database& db, CodeList list, int id);

// Saves a name (and, where the list has one, a note) as typed, untrimmed: a new entry when id
// is 0, else a change of entry id. Refused when another entry has the same name in any letter
// case, since other windows find entries by name; the test runs on the engine (UPPER on both
// sides), so letters are folded as the database's collation folds them, and the entry itself is
// excluded, so a rename may change only the case of its own name.
CodeListOutcome SaveCodeListEntry(Database& db, const CodeListDescription& list, int id, const QString& name,
                                  const QString& note = {});
CodeListOutcome SaveCodeListEntry(Database& db, CodeList list, int id, const QString& name,
                                  const QString& note = {});

// Deletes entry id unless it is the protected entry or a row of any vehicle uses it.
CodeListOutcome DeleteCodeListEntry(Database& db, const CodeListDescription& list, int id);
CodeListOutcome DeleteCodeListEntry(Database& db, CodeList list, int id);

// Name look-ups, read in the running transaction, if any.
// Every name of the list, in the order the database returns them.
QStringList ReadCodeListNames(Database& db, CodeList list);
// The name of the entry with this id; empty when there is none.
QString ReadCodeListName(Database& db, CodeList list, int id);
// The id of the first entry with this name; 0 when there is none.
int FindCodeListId(Database& db, CodeList list, const QString& name);
// The same for an entry that must exist: a name without an entry throws DatabaseError
// ("NoSuchCodeListEntry"), since a link to it would point nowhere.
int RequireCodeListId(Database& db, CodeList list, const QString& name);
