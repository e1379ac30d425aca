#include "store/MainWindowData.h"

#include "store/VersionCheck.h"

QList<VehicleListEntry> ReadVehicleList(Database& db)
{
    QList<VehicleListEntry> vehicles;
    for (const QVariantMap& row : Rows(db, QStringLiteral("SELECT id, nazev, spz FROM auta ORDER BY nazev")))
        vehicles.append({row.value(QStringLiteral("ID")).toInt(),
                         row.value(QStringLiteral("NAZEV")).toString(),
                         row.value(QStringLiteral("SPZ")).toString()});
    return vehicles;
}

QString ReadDatabaseVersionText(Database& db)
{
    const DatabaseVersion version = ReadDatabaseVersion(db);
    if (!version.present)
        return QString();
    return QString::number(version.major) + QLatin1Char('.') + QString::number(version.minor);
}
