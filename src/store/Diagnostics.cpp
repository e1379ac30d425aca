/*
 * Runs developer-console SQL against the database, each call in a Transaction of its own that is
 * committed only once the statements have succeeded.
 */
#include "store/Diagnostics.h"

#include <QSqlRecord>

QueryResult RunQuery(Database& db, const QString& sql)
{
    Transaction transaction(db);
    QueryResult result;
    {
        // The query lives in this block so that it is gone before the commit.
        QSqlQuery query = Exec(db, sql);
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            result.columns << record.fieldName(i);
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < record.count(); ++i)
                row << query.value(i);
            result.rows.append(row);
        }
    }
    transaction.commit();
    return result;
}

void RunStatement(Database& db, const QString& sql)
{
    Transaction transaction(db);
    Exec(db, sql);
    transaction.commit();
}

void DropTable(Database& db, const QString& table)
{
    // Embedded quotes are doubled inside the quoted name, so a"b is dropped as "a""b".
    Transaction transaction(db);
    // Quoted, the name cannot be read as anything but a name.
    Exec(db, QStringLiteral("DROP TABLE \"%1\"")
                 .arg(QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    transaction.commit();
}

void DeleteFuelNames(Database& db, int first, int last)
{
    Transaction transaction(db);
    for (int id = first; id <= last; ++id) {
        Exec(db, QStringLiteral("DELETE FROM nazvy_paliv WHERE id = ?"), {id});
        // commitRetaining makes each delete permanent while keeping the transaction open for the
        // next id; first greater than last deletes nothing.
        transaction.commitRetaining();
    }
    transaction.commit();
}
