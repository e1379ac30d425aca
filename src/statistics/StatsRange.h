#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QVariantList>

class Database;

// The range statement of the statistics: the refuellings of one vehicle in a date range, optionally
// of one fuel and one station, in the order of date and odometer, with the engine's window
// columns. The vehicle statistics, the line charts and the comparisons compute the same figures
// (truncated as the engine's exact arithmetic truncates them) from one plain ordered read of the
// refuellings, which is much faster; the fuel slice of the expenditure chart still reads it.
namespace Statistics
{

struct RangeFilter {
    int vehicleId = 0;
    QDate from;                   // first day, included
    QDate to;                     // last day, included
    std::optional<int> fuelId;    // nazvy_paliv
    std::optional<int> stationId; // pumpy
};

// Columns: id, datum, tachometr, litru, cena_za_l, celkova_cena, plna, misto_jizdy, poznamky,
// datum_pred, rozestup (days since the previous row), tachometr_pred, tachometr_po,
// tachometr_rozdil, litru_celkem, litru_pred, cena_za_l_prumer, spotreba_plna, spotreba_neurcita,
// spotreba (the full or the partial one by plna), celkova_cena_suma, plna_pred, jmeno_ridice,
// prijmeni_ridice. Equal consecutive readings give no consumption instead of failing.
QString RangeStatement(bool withFuel, bool withStation);
// The bound values of RangeStatement, in order.
QVariantList RangeValues(const RangeFilter& filter);
// The range statement of a filter with its values.
struct RangeQuery {
    QString sql;
    QVariantList values;
};
RangeQuery MakeRangeQuery(const RangeFilter& filter);

// The id of a fuel name or station name; none when no row has it. Throw DatabaseError.
std::optional<int> FuelIdByName(Database& db, const QString& name);
std::optional<int> StationIdByName(Database& db, const QString& name);
// The date of the vehicle's first refuelling; none without refuellings. Throws DatabaseError.
std::optional<QDate> FirstRefuellingDate(Database& db, int vehicleId);

} // namespace Statistics
