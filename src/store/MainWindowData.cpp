#include "store/MainWindowData.h"

#include "store/Database.h"

QList<VehicleListEntry> ReadVehicleList(const QSqlDatabase& db)
{
    Transaction transaction(db);
    QList<VehicleListEntry> vehicles;
    for (const QVariantMap& row : Rows(db, QStringLiteral("SELECT id, nazev, spz FROM auta ORDER BY nazev")))
        vehicles.append({row.value(QStringLiteral("ID")).toString(), row.value(QStringLiteral("NAZEV")).toString(),
                         row.value(QStringLiteral("SPZ")).toString()});
    transaction.commit();
    return vehicles;
}

QString ReadDatabaseVersionText(const QSqlDatabase& db)
{
    Transaction transaction(db);
    const QList<QVariantMap> rows = Rows(db, QStringLiteral("SELECT verze_db_1, verze_db_2 FROM verinfo"));
    transaction.commit();
    if (rows.isEmpty())
        return QString();
    return rows.first().value(QStringLiteral("VERZE_DB_1")).toString() + QLatin1Char('.')
           + rows.first().value(QStringLiteral("VERZE_DB_2")).toString();
}
