/*
 * Reads a vehicle's ledger page from the database: its sums through the engine's SUM and its rows
 * through a direct fetch, sorted here. LoadList narrows the rows' statement by category and period
 * just as sumOf narrows the sums, so both cover one selection. A BoundStatement binds its values
 * in the order its conditions are added, so each condition goes in with its value, after those
 * whose placeholders come before it.
 */
#include "finance/LedgerList.h"

#include <algorithm>

#include <QHash>
#include <QSqlQuery>

#include "store/DirectRows.h"
#include "store/RowValues.h"

namespace Finance
{

namespace
{

// The SUM of the vehicle's amounts in `table`, narrowed to the category when its id is positive
// and to the period when it has dates.
Cents sumOf(Database& db, const QString& table, int vehicleId, int categoryId, const LedgerPeriod& period)
{
    BoundStatement s{QStringLiteral("SELECT %1 FROM %2 WHERE aid = ?")
                         .arg(AmountAsText(QStringLiteral("SUM(cena)")), table),
                     {vehicleId}};
    if (categoryId > 0)
        s.add(QStringLiteral(" AND typ = ?"), categoryId);
    AddPeriodCondition(s, period, QStringLiteral("datum"));
    return CentsFromColumn(Scalar(db, s.sql, s.values));
}

} // namespace

// Kinds without a series select a literal 0, so every kind's sixth column exists and ReadRows
// reads a seriesId of 0 from it.
BoundStatement RowsStatement(const LedgerKind& kind, int vehicleId)
{
    // The amount comes in hundredths whatever scale the column has, so that a row holds it without
    // a conversion through text.
    const QString series = kind.hasSeries ? QStringLiteral("t.") + kind.seriesColumn : QStringLiteral("0");
    return {QStringLiteral("SELECT t.id, t.datum, t.popis, CAST(t.cena AS NUMERIC(18, 2)), t.typ, %1 "
                           "FROM %2 t WHERE t.aid = ?")
                .arg(series, kind.table),
            {vehicleId}};
}

// An invalid date counts as before any valid one: a invalid and b valid gives 0 - 1 = -1, and two
// invalid dates give 0.
int CompareRowDates(const QDate& a, const QDate& b)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    return a < b ? -1 : (b < a ? 1 : 0);
}

QList<LedgerRow> ReadRows(Database& db, const LedgerKind& kind, const BoundStatement& statement,
                          RowOrder order)
{
    // A ledger may hold a hundred thousand rows: they come straight from the engine's fetch. The
    // few categories are read once rather than joined to every row, and the rows of one share its
    // name rather than each holding a copy.
    QHash<int, QString> categories;
    {
        DirectRows names(db, QStringLiteral("SELECT id, popis FROM %1").arg(kind.categoryTable));
        while (names.next())
            categories.insert(int(names.units(0)), names.text(1));
    }
    DirectRows fetched(db, statement.sql, statement.values);
    QList<LedgerRow> rows;
    while (fetched.next()) {
        LedgerRow& r = rows.emplace_back();
        r.id = int(fetched.units(0));
        r.date = fetched.date(1);
        r.description = fetched.text(2);
        r.amount = fetched.units(3);
        // A category that no longer exists counts as none.
        if (const auto name =
                fetched.isNull(4) ? categories.constEnd() : categories.constFind(int(fetched.units(4)));
            name != categories.constEnd()) {
            r.categoryId = name.key();
            r.category = name.value();
        }
        r.seriesId = int(fetched.units(5));
    }
    const auto ascending = [](const LedgerRow& a, const LedgerRow& b) {
        const int byDate = CompareRowDates(a.date, b.date);
        // Rows of one date go by id, so with unique ids no two rows compare equal and the order
        // does not depend on the fetch.
        return byDate != 0 ? byDate < 0 : a.id < b.id;
    };
    const auto before = [&ascending, order](const LedgerRow& a, const LedgerRow& b) {
        // Reversing swaps the arguments, so the whole order turns and rows without a date come
        // last.
        return order == RowOrder::ByDate ? ascending(a, b) : ascending(b, a);
    };
    // Rows entered day by day mostly come in their order already.
    if (!std::is_sorted(rows.cbegin(), rows.cend(), before))
        std::sort(rows.begin(), rows.end(), before);
    return rows;
}

void AddPeriodCondition(BoundStatement& statement, const LedgerPeriod& period, const QString& column)
{
    // Without dates nothing is added, neither text nor value.
    if (!period.hasDates())
        return;
    // Both bounds count: a row dated on `to` is in the period.
    statement.add(QStringLiteral(" AND %1 >= ?").arg(column), period.from());
    statement.add(QStringLiteral(" AND %1 <= ?").arg(column), period.to());
}

LedgerSums LoadSums(Database& db, const LedgerKind& kind, int vehicleId, const ListSelection& selection)
{
    LedgerSums sums;
    // The total is narrowed to the selected category. The incomes come from the income table for
    // every category (id 0) but the same period. They stay empty for kinds that do not show them,
    // which leaves balance() empty too.
    sums.total = sumOf(db, kind.table, vehicleId, selection.categoryId, selection.period);
    if (kind.showsIncomesAndBalance)
        sums.incomes = sumOf(db, IncomeKind().table, vehicleId, 0, selection.period);
    return sums;
}

LedgerList LoadList(Database& db, const LedgerKind& kind, int vehicleId, const ListSelection& selection)
{
    LedgerList list;
    static_cast<LedgerSums&>(list) = LoadSums(db, kind, vehicleId, selection);
    BoundStatement s = RowsStatement(kind, vehicleId);
    // The same category and period conditions as sumOf, so the rows' amounts make up the total.
    if (selection.categoryId > 0)
        s.add(QStringLiteral(" AND t.typ = ?"), selection.categoryId);
    AddPeriodCondition(s, selection.period, QStringLiteral("t.datum"));
    list.rows = ReadRows(db, kind, s, RowOrder::ByDate);
    return list;
}

QList<int> ReadYears(Database& db, const LedgerKind& kind, int vehicleId)
{
    // Rows without a date have no year and are left out; DISTINCT and the descending ORDER BY give
    // each year once, newest first.
    QSqlQuery query = Exec(db,
                           QStringLiteral("SELECT DISTINCT EXTRACT(YEAR FROM datum) FROM %1 "
                                          "WHERE aid = ? AND datum IS NOT NULL ORDER BY 1 DESC")
                               .arg(kind.table),
                           {vehicleId});
    QList<int> years;
    while (query.next())
        years << query.value(0).toInt();
    return years;
}

} // namespace Finance
