/*
 * Reads back the expenditures chosen for a repair: each of the first kMaxChosen ids is fetched by
 * its own query, in the order given, and its amount is added to the sum.
 */
#include "finance/LedgerChoice.h"

#include <QSqlQuery>

#include "store/RowValues.h"

namespace Finance
{

ChosenEntries ReadChosen(Database& db, const LedgerKind& kind, const QList<int>& ids)
{
    ChosenEntries chosen;
    const QList<int> taken = ids.mid(0, kMaxChosen);
    const QString sql = QStringLiteral("SELECT datum, %1, popis FROM %2 WHERE id = ?")
                            .arg(AmountAsText(QStringLiteral("cena")), kind.table);
    for (int id : taken) {
        QSqlQuery query = Exec(db, sql, {id});
        if (!query.next())
            throw DatabaseError(QStringLiteral("The record %1 no longer exists.").arg(id));
        chosen.ids << id;
        chosen.sum += CentsFromColumn(query.value(1));
        // Counts the ids kept, not those passed: seven ids give five rows, and no date or
        // description is set.
        if (taken.size() == 1) {
            chosen.date = query.value(0).toDate();
            chosen.description = ColumnText(query.value(2));
        }
    }
    return chosen;
}

} // namespace Finance
