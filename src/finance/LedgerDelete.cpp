/*
 * Finds the series of a ledger row and deletes either the row or its whole series. DeleteEntry
 * picks one condition, by id or by series number, with one bound key. It uses that same condition
 * to list the ids, clear the repair links and delete, so all three steps see the same rows inside
 * one transaction.
 */
#include "finance/LedgerDelete.h"

#include <QSqlQuery>

namespace Finance
{

namespace
{

// The five link columns of opravy that DeleteEntry clears, with one UPDATE each.
const char* const kRepairLinks[] = {"vid", "vid2", "vid3", "vid4", "vid5"};

} // namespace

std::optional<int> SeriesOf(Database& db, const LedgerKind& kind, int id)
{
    if (!kind.hasSeries)
        return std::nullopt;
    const QVariant series =
        Scalar(db, QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(kind.seriesColumn, kind.table), {id});
    // A number below 1 was never handed out by the series generator.
    if (series.isNull() || series.toInt() < 1)
        return std::nullopt;
    return series.toInt();
}

QList<int> DeleteEntry(Database& db, const LedgerKind& kind, int id, SeriesScope scope)
{
    Transaction tx(db);
    QString condition = QStringLiteral("id = ?");
    QVariant key = id;
    if (scope == SeriesScope::WholeSeries) {
        // A row without a series number, or one already gone, falls back to the condition by id.
        if (const std::optional<int> series = SeriesOf(db, kind, id)) {
            condition = kind.seriesColumn + QStringLiteral(" = ?");
            key = *series;
        }
    }
    QList<int> ids;
    QSqlQuery query =
        Exec(db, QStringLiteral("SELECT id FROM %1 WHERE %2").arg(kind.table, condition), {key});
    while (query.next())
        ids << query.value(0).toInt();
    if (ids.isEmpty()) {
        tx.commit();
        return ids;
    }
    // The links are cleared before the DELETE, while the subquery can still find the rows.
    if (kind.hasRepairLinks) {
        for (const char* link : kRepairLinks)
            Exec(db,
                 QStringLiteral("UPDATE opravy SET %1 = NULL WHERE %1 IN (SELECT id FROM %2 WHERE %3)")
                     .arg(QLatin1String(link), kind.table, condition),
                 {key});
    }
    Exec(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(kind.table, condition), {key});
    tx.commit();
    return ids;
}

} // namespace Finance
