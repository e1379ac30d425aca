#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "finance/LedgerKind.h"
#include "finance/LedgerList.h"
#include "finance/Money.h"
#include "store/Database.h"

// The filter of a ledger's list page without widgets: the conditions as the filter dialog holds
// them (print and the exports read them to describe the filter), the statement and its rows.
// Reads in the running transaction, if any, and throws DatabaseError.
namespace Finance
{

// The category list of the filter dialog: the chosen index (0 is "all"), the category's id and
// its name as shown.
struct FilterCategory {
    int index = 0;
    int id = 0;
    QString name;
    bool chosen() const { return index > 0; }
};

struct LedgerFilter {
    bool useDates = false; // cbDatum
    QDate from;            // both days included
    QDate to;
    FilterCategory category;
    QString note; // found anywhere in the description, without regard to case, taken literally
    QString comparison = QStringLiteral("=");
    QString amount; // as typed, in the locale's number form; blank: no amount condition
};

// The comparisons of the amount in the order the dialog offers them.
const QStringList& AmountComparisons();

// Whether the filter can run: a blank amount, or one that reads as an amount with a known
// comparison.
bool FilterAmountValid(const LedgerFilter& filter, const QLocale& locale = QLocale());

// The vehicle's rows that meet the conditions, rows without a category included unless a
// category is chosen. None when the amount is not valid.
std::optional<BoundStatement> FilterStatement(const LedgerKind& kind, int vehicleId,
                                              const LedgerFilter& filter, const QLocale& locale = QLocale());

struct FilteredRows {
    QList<LedgerRow> rows; // by date
    Cents total = 0;       // of the rows shown
};
// None, and nothing read, when the amount is not valid.
std::optional<FilteredRows> LoadFiltered(Database& db, const LedgerKind& kind, int vehicleId,
                                         const LedgerFilter& filter, const QLocale& locale = QLocale());

} // namespace Finance
