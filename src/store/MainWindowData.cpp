#include "store/MainWindowData.h"

#include <algorithm>

#include "core/TextAid.h"
#include "store/VersionCheck.h"

QList<VehicleListEntry> ReadVehicleList(Database& db)
{
    QList<VehicleListEntry> vehicles;
    for (const QVariantMap& row : Rows(db, QStringLiteral("SELECT id, nazev, spz FROM auta ORDER BY nazev")))
        vehicles.append({row.value(QStringLiteral("ID")).toInt(),
                         row.value(QStringLiteral("NAZEV")).toString(),
                         row.value(QStringLiteral("SPZ")).toString()});
    // The engine orders by the bytes of the names ("Zkouška" before "Škoda"); people read them in
    // their language's order. Names equal but for case keep the engine's order.
    std::stable_sort(vehicles.begin(), vehicles.end(),
                     [](const VehicleListEntry& a, const VehicleListEntry& b) {
                         return CompareLocaleText(a.name, b.name) < 0;
                     });
    return vehicles;
}

QString ReadDatabaseVersionText(Database& db)
{
    const DatabaseVersion version = ReadDatabaseVersion(db);
    if (!version.present)
        return QString();
    return QString::number(version.major) + QLatin1Char('.') + QString::number(version.minor);
}
