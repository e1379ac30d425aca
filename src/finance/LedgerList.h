#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include "finance/LedgerKind.h"
#include "finance/LedgerPeriod.h"
#include "finance/Money.h"
#include "store/Database.h"

// The list page of a ledger without widgets: its rows, the total of the period and, for
// expenditures, the incomes of the same period. Reads in the running transaction, if any, and
// throws DatabaseError.
namespace Finance
{

struct LedgerRow {
    int id = 0;
    QDate date;
    QString description;
    Cents amount = 0;
    QString category; // empty when the row has no category, or one that no longer exists
    int categoryId = 0;
    int seriesId = 0; // oid of a recurring expenditure; 0 for a single one and for incomes
};

// The selectors of the list page: a category id (0: all) and the period.
struct ListSelection {
    int categoryId = 0;
    LedgerPeriod period;
};

// The sums beside a page: the total of the selection and, for expenditures, the vehicle's
// incomes of the same period, whatever the category.
struct LedgerSums {
    Cents total = 0; // the engine's SUM
    std::optional<Cents> incomes;
    std::optional<Cents> balance() const
    {
        return incomes ? std::optional<Cents>(*incomes - total) : std::nullopt;
    }
};

LedgerSums LoadSums(Database& db, const LedgerKind& kind, int vehicleId, const ListSelection& selection);

struct LedgerList : LedgerSums {
    QList<LedgerRow> rows; // by date; their amounts add up to the total
};

LedgerList LoadList(Database& db, const LedgerKind& kind, int vehicleId, const ListSelection& selection);

// The years of the vehicle's rows, newest first, each once.
QList<int> ReadYears(Database& db, const LedgerKind& kind, int vehicleId);

// A statement and the values bound to its "?" placeholders, in order.
struct BoundStatement {
    QString sql;
    QVariantList values;
    void add(const QString& condition, const QVariant& value)
    {
        sql += condition;
        values << value;
    }
};

// The rows' SELECT, up to and including "WHERE t.aid = ?"; the ledger's table is "t".
BoundStatement RowsStatement(const LedgerKind& kind, int vehicleId);
// The order the ledgers' reads give their rows in: by date (a row without one first), rows of one
// day by id; or all of that reversed.
enum class RowOrder { ByDate, ByDateReversed };
// Dates as that order compares them: negative, zero or positive, an empty date first.
int CompareRowDates(const QDate& a, const QDate& b);
// Reads rows of RowsStatement (with no ORDER BY) in that order, each with its category's name.
// The engine would sort the rows with their whole texts, which costs many times their reading;
// they are sorted here on their date and id.
QList<LedgerRow> ReadRows(Database& db, const LedgerKind& kind, const BoundStatement& statement,
                          RowOrder order);
// The period's condition on a column, when it has a year.
void AddPeriodCondition(BoundStatement& statement, const LedgerPeriod& period, const QString& column);

} // namespace Finance

// A list of 100,000 rows grows by moving memory, not row by row.
Q_DECLARE_TYPEINFO(Finance::LedgerRow, Q_RELOCATABLE_TYPE);
