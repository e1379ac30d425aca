#include "store/MainWindowData.h"

#include "store/Database.h"
#include "store/VersionCheck.h"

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
    const DatabaseVersion version = ReadDatabaseVersion(db);
    transaction.commit();
    if (!version.present)
        return QString();
    return QString::number(version.major) + QLatin1Char('.') + QString::number(version.minor);
}
