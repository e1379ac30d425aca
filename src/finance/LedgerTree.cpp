#include "finance/LedgerTree.h"

#include <algorithm>
#include <functional>

#include <QCollator>
#include <QSqlQuery>

#include "store/RowValues.h"

namespace Finance
{

QList<TreeCategory> LoadTreeCategories(Database& db, const LedgerKind& kind, int vehicleId,
                                       const ListSelection& selection)
{
    const QString columns =
        QStringLiteral("c.id, c.popis, COUNT(t.id), %1").arg(AmountAsText(QStringLiteral("SUM(t.cena)")));
    BoundStatement s;
    if (selection.categoryId <= 0 && !selection.period.hasDates()) {
        s.add(
            QStringLiteral("SELECT %1 FROM %2 c LEFT JOIN %3 t ON t.typ = c.id AND t.aid = ? "
                           "GROUP BY c.id, c.popis ORDER BY %4")
                .arg(columns, kind.categoryTable, kind.table,
                     kind.treeAllCategoriesByName ? QStringLiteral("c.popis, c.id") : QStringLiteral("c.id")),
            vehicleId);
    } else {
        s.add(QStringLiteral("SELECT %1 FROM %2 t JOIN %3 c ON c.id = t.typ WHERE t.aid = ?")
                  .arg(columns, kind.table, kind.categoryTable),
              vehicleId);
        if (selection.categoryId > 0)
            s.add(QStringLiteral(" AND t.typ = ?"), selection.categoryId);
        AddPeriodCondition(s, selection.period, QStringLiteral("t.datum"));
        s.sql += QStringLiteral(" GROUP BY c.id, c.popis ORDER BY c.popis, c.id");
    }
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
    s.sql += QStringLiteral(" ORDER BY t.datum DESC, t.id DESC");
    return ReadRows(db, s);
}

QString TreeCountWordKey(qint64 count)
{
    if (count == 1)
        return QStringLiteral("1_Item");
    if (count >= 2 && count <= 4)
        return QStringLiteral("2_4_Items");
    return QStringLiteral("5_More_Items");
}

void SortTreeRows(QList<LedgerRow>& rows, int column, bool reverse)
{
    std::function<int(const LedgerRow&, const LedgerRow&)> compare;
    switch (column) {
    case TreeDate:
        compare = [](const LedgerRow& a, const LedgerRow& b) {
            return a.date < b.date ? -1 : (b.date < a.date ? 1 : 0);
        };
        break;
    case TreeDescription: {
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
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const LedgerRow& a, const LedgerRow& b) {
        const int c = compare(a, b);
        return reverse ? c > 0 : c < 0;
    });
}

} // namespace Finance
