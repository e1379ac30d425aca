#include "refuelling/RefuellingCourse.h"

#include <array>
#include <cmath>
#include <tuple>

#include <QHash>
#include <QSqlQuery>

#include "store/Database.h"
#include "store/DirectRows.h"

namespace Refuelling
{

namespace
{

// Column list of ReadCourse and ReadCourseRow, in the order readRow takes them.
const QString kColumns =
    QString::fromLatin1(kCourseValueColumns) + QStringLiteral(", poznamky, aid FROM tankovani ");

// Every driver's name once (or the one driver's), so that the rows share one text per driver
// instead of joining and converting the names on every row.
QHash<int, QString> readDriverNames(Database& db, std::optional<int> only = {})
{
    QHash<int, QString> names;
    QSqlQuery query =
        only ? Exec(db, QStringLiteral("SELECT id, jmeno, prijmeni FROM ridici WHERE id=?"), {*only})
             : Exec(db, QStringLiteral("SELECT id, jmeno, prijmeni FROM ridici"));
    while (query.next())
        names.insert(query.value(0).toInt(),
                     query.value(1).toString() + QLatin1Char(' ') + query.value(2).toString());
    throwIfFetchFailed(db, query);
    return names;
}

CourseRow readRow(const DirectRows& fetched, const QHash<int, QString>& drivers, bool notes = true)
{
    static const QString noDriver = QStringLiteral(" ");
    CourseRow row;
    TakeCourseValues(fetched, row);
    row.driver = drivers.value(row.driverId, noDriver);
    if (notes)
        row.note = fetched.text(11);
    row.vehicleId = int(fetched.units(12));
    return row;
}

} // namespace

namespace
{

// The negative powers of ten of the scales, computed once as the driver computes them.
struct Powers {
    std::array<double, 19> down{};
    Powers()
    {
        for (int i = 0; i < int(down.size()); ++i)
            down[size_t(i)] = std::pow(10.0, -i);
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

bool CourseOrder(const CourseRow& a, const CourseRow& b)
{
    return std::tie(a.datum, a.tachometr, a.id) < std::tie(b.datum, b.tachometr, b.id);
}

namespace
{

// The filter's conditions and their values.
CourseStatement conditionsOf(const CourseFilter& filter)
{
    CourseStatement c{QStringLiteral("WHERE aid=?"), {filter.vehicleId}};
    if (filter.from.isValid()) {
        c.sql += QStringLiteral(" AND datum >= ?");
        c.values << filter.from;
    }
    if (filter.to.isValid()) {
        c.sql += QStringLiteral(" AND datum <= ?");
        c.values << filter.to;
    }
    if (filter.fuelId) {
        c.sql += QStringLiteral(" AND phm=?");
        c.values << *filter.fuelId;
    }
    if (filter.stationId) {
        c.sql += QStringLiteral(" AND pumpa=?");
        c.values << *filter.stationId;
    }
    return c;
}

} // namespace

CourseStatement CourseRowsStatement(const CourseFilter& filter)
{
    const CourseStatement conditions = conditionsOf(filter);
    // In the order of the vehicle's index, and with a FIRST that makes the engine walk that index
    // instead of sorting every row of the vehicle in memory first (some hundred bytes a row);
    // without the index it sorts, with the same result.
    return {QStringLiteral("SELECT FIRST 2147483647 ") + kColumns + conditions.sql +
                QStringLiteral(" ORDER BY aid, datum, tachometr, id"),
            conditions.values};
}

Course ReadCourse(Database& db, const CourseFilter& filter)
{
    const QHash<int, QString> drivers = readDriverNames(db);
    Course rows;
    const CourseStatement statement = CourseRowsStatement(filter);
    DirectRows fetched(db, statement.sql, statement.values);
    while (fetched.next())
        rows.push_back(readRow(fetched, drivers, filter.notes));
    return rows;
}

void TakeCourseValues(const DirectRows& fetched, CourseRow& row)
{
    row.id = int(fetched.units(0));
    row.datum = fetched.date(1);
    row.tachometr = int(fetched.units(2));
    row.litru = fetched.units(3);
    row.cenaZaL = fetched.units(4);
    row.celkovaCena = fetched.units(5);
    // One character: read from the bytes, without a text made for it on every row.
    const QByteArrayView plna = fetched.bytes(6).trimmed();
    row.plna = plna.isEmpty()                                    ? QChar()
               : static_cast<unsigned char>(plna.front()) < 0x80 ? QChar(QLatin1Char(plna.front()))
                                                                 : QString::fromUtf8(plna).at(0);
    row.mistoJizdy = fetched.isNull(7) ? -1 : int(fetched.units(7));
    row.fuelId = int(fetched.units(8));
    row.stationId = int(fetched.units(9));
    row.driverId = int(fetched.units(10));
}

std::optional<CourseRow> ReadCourseRow(Database& db, int id)
{
    DirectRows fetched(db, QStringLiteral("SELECT ") + kColumns + QStringLiteral("WHERE id=?"), {id});
    if (!fetched.next())
        return std::nullopt;
    const int driverId = int(fetched.units(10));
    return readRow(fetched, driverId > 0 ? readDriverNames(db, driverId) : QHash<int, QString>());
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
