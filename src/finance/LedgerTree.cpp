/*
 * Reads a ledger's category tree from the database. It gets the categories with each one's row
 * count and sum from a single statement that groups the vehicle's rows by category. It also reads
 * the rows under the categories, either one category's or all of them at once keyed by category
 * id. Statements are built as text with bound values and run through Exec, and sorting a
 * category's rows by a tree column happens afterwards in memory.
 */
#include "finance/LedgerTree.h"

#include <algorithm>
#include <functional>

#include <QCollator>
#include <QSqlQuery>

#include "core/TextAid.h"
#include "finance/Categories.h"
#include "store/RowValues.h"

namespace Finance
{

namespace
{

// Every category in the order the database returns its table (no ORDER BY), with the counts and
// sums of the grouped statement.
QList<TreeCategory> withCounts(Database& db, const LedgerKind& kind, const BoundStatement& grouped)
{
    // Counts are keyed by category id; the grouped statement becomes a derived table, and its NULL
    // category, the rows without one, is dropped.
    QHash<int, std::pair<qint64, Cents>> counts;
    QSqlQuery query =
        Exec(db,
             QStringLiteral("SELECT g.typ, g.n, %1 FROM (%2) g (typ, n, s) WHERE g.typ IS NOT NULL")
                 .arg(AmountAsText(QStringLiteral("g.s")), grouped.sql),
             grouped.values);
    while (query.next())
        counts.insert(query.value(0).toInt(), {query.value(1).toLongLong(), CentsFromColumn(query.value(2))});
    QList<TreeCategory> categories;
    for (const Category& c : ReadCategories(db, kind)) {
        // A category without rows gets count 0 and sum 0; the order is the one ReadCategories
        // returns.
        const std::pair<qint64, Cents> n = counts.value(c.id, {0, 0});
        categories.append({c.id, c.name, n.first, n.second});
    }
    return categories;
}

} // namespace

QList<TreeCategory> LoadTreeCategories(Database& db, const LedgerKind& kind, int vehicleId,
                                       const ListSelection& selection)
{
    // The vehicle's rows are counted and summed per category in one pass over them, and only then
    // joined to the categories: joining first reads the rows once per category.
    BoundStatement s{
        QStringLiteral("SELECT t.typ, COUNT(*), SUM(t.cena) FROM %1 t WHERE t.aid = ?").arg(kind.table),
        {vehicleId}};
    // A category id of 0 or below means no category was chosen.
    if (selection.categoryId > 0)
        s.add(QStringLiteral(" AND t.typ = ?"), selection.categoryId);
    AddPeriodCondition(s, selection.period, QStringLiteral("t.datum"));
    s.sql += QStringLiteral(" GROUP BY t.typ");
    const bool every = selection.categoryId <= 0 && !selection.period.hasDates();
    // With nothing chosen and a kind that does not list by name, the categories keep the table's
    // order.
    if (every && !kind.treeAllCategoriesByName)
        return withCounts(db, kind, s);
    const QString columns = QStringLiteral("c.id, c.popis, COALESCE(g.n, 0), %1")
                                .arg(AmountAsText(QStringLiteral("COALESCE(g.s, 0)")));
    const QString grouped = QStringLiteral("(%1) g (typ, n, s)").arg(s.sql);
    // For all categories the LEFT JOIN keeps those without rows and COALESCE gives them 0 and 0;
    // otherwise the inner JOIN keeps only the categories with rows in the selection.
    if (every)
        s.sql = QStringLiteral("SELECT %1 FROM %2 c LEFT JOIN %3 ON g.typ = c.id ORDER BY c.popis, c.id")
                    .arg(columns, kind.categoryTable, grouped);
    else
        s.sql = QStringLiteral("SELECT %1 FROM %2 JOIN %3 c ON c.id = g.typ ORDER BY c.popis, c.id")
                    .arg(columns, grouped, kind.categoryTable);
    // The c.id after c.popis settles equal names, so each read gives the same order.
    QSqlQuery query = Exec(db, s.sql, s.values);
    QList<TreeCategory> categories;
    while (query.next())
        categories.append({query.value(0).toInt(), ColumnText(query.value(1)), query.value(2).toLongLong(),
                           CentsFromColumn(query.value(3))});
    return categories;
}

QList<LedgerRow> LoadTreeChildren(Database& db, const LedgerKind& kind, int vehicleId, int categoryId,
                                  const LedgerPeriod& period)
{
    BoundStatement s = RowsStatement(kind, vehicleId);
    s.add(QStringLiteral(" AND t.typ = ?"), categoryId);
    AddPeriodCondition(s, period, QStringLiteral("t.datum"));
    // Rows come newest first; SortTreeRows may reorder them later.
    return ReadRows(db, kind, s, RowOrder::ByDateReversed);
}

QHash<int, QList<LedgerRow>> LoadAllTreeChildren(Database& db, const LedgerKind& kind, int vehicleId,
                                                 const LedgerPeriod& period)
{
    BoundStatement s = RowsStatement(kind, vehicleId);
    s.sql += QStringLiteral(" AND t.typ IS NOT NULL");
    AddPeriodCondition(s, period, QStringLiteral("t.datum"));
    QHash<int, QList<LedgerRow>> children;
    for (LedgerRow& row : ReadRows(db, kind, s, RowOrder::ByDateReversed))
        if (row.categoryId > 0)
            children[row.categoryId].append(std::move(row));
    return children;
}

QString TreeCountWordKey(qint64 count)
{
    return CountWordKey(count, QStringLiteral("1_Item"));
}

void SortTreeRows(QList<LedgerRow>& rows, int column, bool reverse)
{
    // The comparator is three-way (-1, 0, 1), so one comparator serves both directions.
    std::function<int(const LedgerRow&, const LedgerRow&)> compare;
    switch (column) {
    case TreeDate:
        compare = [](const LedgerRow& a, const LedgerRow& b) {
            return a.date < b.date ? -1 : (b.date < a.date ? 1 : 0);
        };
        break;
    case TreeDescription: {
        // One collator is made per call, copied into the comparator and compares without regard to
        // case.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        compare = [collator](const LedgerRow& a, const LedgerRow& b) {
            return collator.compare(a.description, b.description);
        };
        break;
    }
    case TreeAmount:
        compare = [](const LedgerRow& a, const LedgerRow& b) {
            return a.amount < b.amount ? -1 : (b.amount < a.amount ? 1 : 0);
        };
        break;
    default:
        // Any other column, -1 included, returns at once and leaves the rows untouched.
        return;
    }
    // Reversing flips the test rather than the result, so ties stay as they were: amounts A 5, B
    // 5, C 3 reversed give A, B, C.
    std::stable_sort(rows.begin(), rows.end(), [&](const LedgerRow& a, const LedgerRow& b) {
        const int c = compare(a, b);
        return reverse ? c > 0 : c < 0;
    });
}

} // namespace Finance
