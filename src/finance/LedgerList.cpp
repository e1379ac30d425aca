#include "finance/LedgerList.h"

#include <QSqlQuery>

#include "store/RowValues.h"

namespace Finance
{

namespace
{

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

BoundStatement RowsStatement(const LedgerKind& kind, int vehicleId)
{
    const QString series = kind.hasSeries ? QStringLiteral("t.") + kind.seriesColumn : QStringLiteral("0");
    return {QStringLiteral("SELECT t.id, t.datum, t.popis, %1, c.popis, t.typ, %2 FROM %3 t "
                           "LEFT JOIN %4 c ON c.id = t.typ WHERE t.aid = ?")
                .arg(AmountAsText(QStringLiteral("t.cena")), series, kind.table, kind.categoryTable),
            {vehicleId}};
}

QList<LedgerRow> ReadRows(Database& db, const BoundStatement& statement)
{
    QSqlQuery query = Exec(db, statement.sql, statement.values);
    QList<LedgerRow> rows;
    while (query.next()) {
        LedgerRow r;
        r.id = query.value(0).toInt();
        r.date = query.value(1).toDate();
        r.description = ColumnText(query.value(2));
        r.amount = CentsFromColumn(query.value(3));
        r.category = ColumnText(query.value(4));
        r.categoryId = r.category.isNull() ? 0 : query.value(5).toInt();
        r.seriesId = query.value(6).toInt();
        rows.append(std::move(r));
    }
    return rows;
}

void AddPeriodCondition(BoundStatement& statement, const LedgerPeriod& period, const QString& column)
{
    if (!period.hasDates())
        return;
    statement.add(QStringLiteral(" AND %1 >= ?").arg(column), period.from());
    statement.add(QStringLiteral(" AND %1 <= ?").arg(column), period.to());
}

LedgerSums LoadSums(Database& db, const LedgerKind& kind, int vehicleId, const ListSelection& selection)
{
    LedgerSums sums;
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
    if (selection.categoryId > 0)
        s.add(QStringLiteral(" AND t.typ = ?"), selection.categoryId);
    AddPeriodCondition(s, selection.period, QStringLiteral("t.datum"));
    s.sql += QStringLiteral(" ORDER BY t.datum, t.id");
    list.rows = ReadRows(db, s);
    return list;
}

QList<int> ReadYears(Database& db, const LedgerKind& kind, int vehicleId)
{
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
