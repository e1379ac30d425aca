#include "statistics/StatsRange.h"

#include "store/CodeLists.h"
#include "store/Database.h"

namespace Statistics
{

QString RangeStatement(bool withFuel, bool withStation)
{
    const QString lag = QStringLiteral("lag(%1) over(order by datum, tachometr)");
    const QString previousReading = lag.arg(QStringLiteral("tachometr"));
    const QString distance = QStringLiteral("NULLIF(tachometr-%1, 0)").arg(previousReading);
    const QString full = QStringLiteral("litru*100/") + distance;
    const QString partial = lag.arg(QStringLiteral("litru")) + QStringLiteral("*100/") + distance;
    QString sql =
        QStringLiteral(
            "SELECT tankovani.id, datum, tachometr, litru, cena_za_l, celkova_cena, plna, misto_jizdy, "
            "poznamky, %1 AS datum_pred, datediff(day, %1, datum) AS rozestup, %2 AS tachometr_pred, "
            "lead(tachometr) over(order by datum, tachometr) AS tachometr_po, "
            "tachometr-%2 AS tachometr_rozdil, SUM(litru) over() AS litru_celkem, %3 AS litru_pred, "
            "AVG(cena_za_l) over() AS cena_za_l_prumer, %4 AS spotreba_plna, %5 AS spotreba_neurcita, "
            "iif(plna='p', %4, %5) AS spotreba, SUM(celkova_cena) over() AS celkova_cena_suma, "
            "%6 AS plna_pred, ridici.jmeno AS jmeno_ridice, ridici.prijmeni AS prijmeni_ridice "
            "FROM tankovani LEFT JOIN ridici ON ridici.id=tankovani.rid "
            "WHERE aid=? AND datum >= ? AND datum <= ?")
            .arg(lag.arg(QStringLiteral("datum")), previousReading, lag.arg(QStringLiteral("litru")), full,
                 partial, lag.arg(QStringLiteral("plna")));
    if (withFuel)
        sql += QStringLiteral(" AND phm=?");
    if (withStation)
        sql += QStringLiteral(" AND pumpa=?");
    sql += QStringLiteral(" ORDER BY datum, tachometr");
    return sql;
}

QVariantList RangeValues(const RangeFilter& filter)
{
    QVariantList values{filter.vehicleId, filter.from, filter.to};
    if (filter.fuelId)
        values << *filter.fuelId;
    if (filter.stationId)
        values << *filter.stationId;
    return values;
}

RangeQuery MakeRangeQuery(const RangeFilter& filter)
{
    return {RangeStatement(filter.fuelId.has_value(), filter.stationId.has_value()), RangeValues(filter)};
}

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
        db, QStringLiteral("SELECT FIRST 1 datum FROM tankovani WHERE aid=? ORDER BY datum"), {vehicleId});
    if (!date.isValid() || date.isNull())
        return std::nullopt;
    return date.toDate();
}

} // namespace Statistics
