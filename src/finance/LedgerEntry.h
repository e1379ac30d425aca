#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include "core/FieldText.h"
#include "finance/LedgerDelete.h"
#include "finance/LedgerKind.h"
#include "finance/Money.h"
#include "finance/Series.h"
#include "store/Database.h"
#include "store/DocumentSlots.h"

// Saving one ledger row, or a whole recurring series of expenditures, without widgets. Every
// save runs in one transaction: a failing row, points row or document stores nothing. Saves
// throw DatabaseError, and FileError for a document file that cannot be read.
namespace Finance
{

// What keeps an entry from being saved; the edit dialog stays open with the user's input.
enum class EntryProblem {
    None,
    AmountMissing,    // empty or exactly "0": the focus goes to the amount, nothing is said
    AmountInvalid,    // not an amount (a sign, letters, two separators)
    AmountDecimals,   // more than two decimals
    AmountTooLarge,   // over 999999.99
    CategoryMissing,  // none chosen, or it no longer exists
    BadUntilDate,     // a series whose end is not after its first date
    ProgrammeTooLong, // the fidelity programme's name is longer than body.nazev
    PointsTooLarge,   // more points than the points column holds
};

// The message of a problem; empty for None and AmountMissing.
QString EntryProblemMessage(EntryProblem problem);

struct EntryAmount {
    EntryProblem problem = EntryProblem::None;
    Cents cents = 0;
};
// The one rule of a ledger amount as written, for the edit dialog's OK and for the CSV import
// alike, so that every row an import stores is one the dialog saves unchanged:
// - blanks around it are dropped; an empty text and exactly "0" are missing (the dialog's
//   untouched field), "0,00" is a zero amount;
// - a number under the rule of typed numbers (core/FieldText.h) without a sign: digits and at
//   most one decimal separator, "," or "." in any locale; or the form the ledger's lists and
//   exports write, the locale's thousands separators between groups of three ("1 234,50");
// - at most two decimals: a third is refused, never cut or rounded;
// - from 0 to 999999.99, what the amount column holds.
EntryAmount ReadEntryAmount(const QString& text, const QLocale& locale = QLocale());
// The message of an amount problem naming the amount as written; empty for None and AmountMissing.
QString AmountProblemMessage(EntryProblem problem, const QString& written, const QLocale& locale = QLocale());
// What the amount field lets the user type: two decimals, up to the largest amount.
NumberRule AmountFieldRule();

constexpr int kProgrammeLength = 20; // body.nazev
constexpr int kDescriptionLength = 200;

// One row as the edit dialog holds it.
struct LedgerEntry {
    int vehicleId = 0;
    QDate date; // the first occurrence of a series
    Cents amount = 0;
    int categoryId = 0;
    QString description;
    // Expenditures only.
    int lifetime = 0;
    int lifetimeUnit = 0;             // 0 km, 1 months, 2 mi
    Documents::DocumentSlot document; // slot 1; a series stores none
    qint64 points = 0;                // new entries only: a body row per occurrence when above 0
    QString programme;
};

struct Recurrence {
    bool on = false;
    Repeat repeat = Repeat::Monthly;
    QDate until; // no occurrence on or after it
};

// The checks that need no database, in the dialog's order.
EntryProblem CheckEntry(const LedgerKind& kind, const LedgerEntry& entry, const Recurrence& recurrence = {});

struct SaveResult {
    EntryProblem problem = EntryProblem::None;
    QList<int> ids; // the rows written, by date; empty when a problem stopped the save
};

// A new entry: one row, or with a recurrence one row per occurrence, all under one series number
// taken once from the series generator; a points row per occurrence, dated with it.
SaveResult InsertEntry(Database& db, const LedgerKind& kind, const LedgerEntry& entry,
                       const Recurrence& recurrence = {});

// A change of row id: it takes every value of the entry, the vehicle too. With WholeSeries every
// row of the row's series changes and keeps its own date; otherwise the row alone changes, its
// date too. The document: a name stores name and description (the file only when changed), no
// name clears all three columns.
SaveResult UpdateEntry(Database& db, const LedgerKind& kind, int id, const LedgerEntry& entry,
                       SeriesScope scope = SeriesScope::OnlyThis);

// A stored row as the edit dialog loads it: its values (the document's name and description
// without the file, the change flag off) and its series number.
struct StoredEntry {
    LedgerEntry entry;
    std::optional<int> series;
};

// Row id of the ledger; none when it does not exist. A row without a category, or whose category
// was deleted, reads with categoryId 0. Reads in the running transaction, if any; throws
// DatabaseError.
std::optional<StoredEntry> ReadEntry(Database& db, const LedgerKind& kind, int id);

// What a new entry starts from in the edit dialog, copied from what the ledger window points at.
struct NewEntryStart {
    std::optional<LedgerEntry> copied; // a stored row: its amount, lifetime, description, category
    int categoryId = 0;                // otherwise a category on its own; 0 for none
};

// The start of a new entry: row `entryId` when it is above 0 (nothing when it is gone), else
// category `categoryId` when it is above 0 and exists. Throws DatabaseError.
NewEntryStart ReadNewEntryStart(Database& db, const LedgerKind& kind, int entryId, int categoryId);

} // namespace Finance
