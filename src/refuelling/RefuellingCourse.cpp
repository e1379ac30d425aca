#include "refuelling/RefuellingCourse.h"

#include <array>
#include <cmath>
#include <tuple>

#include <QHash>
#include <QSqlQuery>

#include "store/Database.h"

namespace Refuelling
{

namespace
{

// Column list of ReadCourse and ReadCourseRow, in the order readRow takes them.
const QString kColumns = QStringLiteral(
    "SELECT id, datum, tachometr, litru, cena_za_l, celkova_cena, plna, misto_jizdy, phm, pumpa, rid, "
    "poznamky, aid FROM tankovani ");

// Every driver's name once, so that the rows share one text per driver instead of joining and
// converting the names on every row.
QHash<int, QString> readDriverNames(Database& db)
{
    QHash<int, QString> names;
    QSqlQuery query = Exec(db, QStringLiteral("SELECT id, jmeno, prijmeni FROM ridici"));
    while (query.next())
        names.insert(query.value(0).toInt(),
                     query.value(1).toString() + QLatin1Char(' ') + query.value(2).toString());
    throwIfFetchFailed(db, query);
    return names;
}

CourseRow readRow(const QSqlQuery& query, const QHash<int, QString>& drivers)
{
    static const QString noDriver = QStringLiteral(" ");
    CourseRow row;
    row.id = query.value(0).toInt();
    row.datum = query.value(1).toDate();
    row.tachometr = query.value(2).toInt();
    row.litru = ScaledUnits(query.value(3).toDouble(), kVolumeDecimals);
    row.cenaZaL = ScaledUnits(query.value(4).toDouble(), kPricePerVolumeDecimals);
    row.celkovaCena = ScaledUnits(query.value(5).toDouble(), kPriceDecimals);
    const QString plna = query.value(6).toString().trimmed();
    if (!plna.isEmpty())
        row.plna = plna.at(0);
    const QVariant kind = query.value(7);
    row.mistoJizdy = kind.isNull() ? -1 : kind.toInt();
    row.fuelId = query.value(8).toInt();
    row.stationId = query.value(9).toInt();
    row.driverId = query.value(10).toInt();
    row.driver = drivers.value(row.driverId, noDriver);
    row.note = query.value(11).toString();
    row.vehicleId = query.value(12).toInt();
    return row;
}

} // namespace

namespace
{

// The powers of ten of the scales the columns have, computed once as the driver computes them.
struct Powers {
    std::array<double, 19> up{};
    std::array<double, 19> down{};
    Powers()
    {
        for (int i = 0; i < int(up.size()); ++i) {
            up[size_t(i)] = std::pow(10.0, i);
            down[size_t(i)] = std::pow(10.0, -i);
        }
    }
};
const Powers kPowers;

} // namespace

double ScaledValue(qint64 units, int decimals)
{
    // The driver multiplies by the negative power of ten; a division would differ in the last
    // bit for some values.
    return double(units) * kPowers.down[size_t(decimals)];
}

qint64 ScaledUnits(double value, int decimals)
{
    return std::llround(value * kPowers.up[size_t(decimals)]);
}

bool CourseOrder(const CourseRow& a, const CourseRow& b)
{
    return std::tie(a.datum, a.tachometr, a.id) < std::tie(b.datum, b.tachometr, b.id);
}

std::vector<CourseRow> ReadCourse(Database& db, const CourseFilter& filter)
{
    const QHash<int, QString> drivers = readDriverNames(db);
    QString sql = kColumns + QStringLiteral("WHERE aid=?");
    QVariantList values{filter.vehicleId};
    if (filter.from.isValid()) {
        sql += QStringLiteral(" AND datum >= ?");
        values << filter.from;
    }
    if (filter.to.isValid()) {
        sql += QStringLiteral(" AND datum <= ?");
        values << filter.to;
    }
    if (filter.fuelId) {
        sql += QStringLiteral(" AND phm=?");
        values << *filter.fuelId;
    }
    if (filter.stationId) {
        sql += QStringLiteral(" AND pumpa=?");
        values << *filter.stationId;
    }
    sql += QStringLiteral(" ORDER BY datum, tachometr, id");
    std::vector<CourseRow> rows;
    QSqlQuery query = Exec(db, sql, values);
    while (query.next())
        rows.push_back(readRow(query, drivers));
    throwIfFetchFailed(db, query);
    return rows;
}

std::optional<CourseRow> ReadCourseRow(Database& db, int id)
{
    QSqlQuery query = Exec(db, kColumns + QStringLiteral("WHERE id=?"), {id});
    if (!query.next()) {
        throwIfFetchFailed(db, query);
        return std::nullopt;
    }
    QHash<int, QString> driver;
    const int driverId = query.value(10).toInt();
    if (driverId > 0) {
        QSqlQuery names =
            Exec(db, QStringLiteral("SELECT jmeno, prijmeni FROM ridici WHERE id=?"), {driverId});
        if (names.next())
            driver.insert(driverId, names.value(0).toString() + QLatin1Char(' ') + names.value(1).toString());
    }
    return readRow(query, driver);
}

std::optional<double> CourseStep::consumptionValue() const
{
    if (!consumption)
        return std::nullopt;
    return ScaledValue(*consumption, kConsumptionDecimals);
}

CourseStep StepFrom(const CourseRow* previous, const CourseRow& row)
{
    CourseStep step;
    if (!previous)
        return step;
    step.distance = qint64(row.tachometr) - previous->tachometr;
    step.gapDays = previous->datum.daysTo(row.datum);
    step.previousPlna = previous->plna;
    if (*step.distance != 0) {
        // The volume (hundredths) times 100 over whole km keeps the volume's scale; the engine's
        // exact division truncates toward zero, as C++ does.
        const qint64 litres = row.plna == QLatin1Char('p') ? row.litru : previous->litru;
        step.consumption = litres * 100 / *step.distance;
    }
    return step;
}

std::optional<double> ScaledAverage::value(int decimals) const
{
    if (m_count == 0)
        return std::nullopt;
    return ScaledValue(m_sum / m_count, decimals);
}

void CourseTotals::add(const CourseRow& row)
{
    ++count;
    litres += row.litru;
    price += row.celkovaCena;
    pricePerLitre.add(row.cenaZaL);
}

} // namespace Refuelling
