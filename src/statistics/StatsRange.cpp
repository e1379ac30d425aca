#include "statistics/StatsRange.h"

#include "store/CodeLists.h"
#include "store/Database.h"

namespace Statistics
{

namespace
{

std::optional<int> IdByName(Database& db, CodeList list, const QString& name)
{
    const int id = FindCodeListId(db, list, name);
    return id ? std::optional<int>(id) : std::nullopt;
}

} // namespace

std::optional<int> FuelIdByName(Database& db, const QString& name)
{
    return IdByName(db, CodeList::FuelNames, name);
}

std::optional<int> StationIdByName(Database& db, const QString& name)
{
    return IdByName(db, CodeList::PetrolStations, name);
}

std::optional<QDate> FirstRefuellingDate(Database& db, int vehicleId)
{
    const QVariant date = Scalar(
        db,
        // Led by the vehicle, as its index is, so the engine reads the first entry instead of sorting.
        QStringLiteral("SELECT FIRST 1 datum FROM tankovani WHERE aid=? ORDER BY aid, datum"), {vehicleId});
    if (!date.isValid() || date.isNull())
        return std::nullopt;
    return date.toDate();
}

} // namespace Statistics
