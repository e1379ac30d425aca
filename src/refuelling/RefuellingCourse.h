#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <QChar>
#include <QDate>
#include <QString>
#include <QVariantList>

class Database;
class DirectRows;

// The refuellings of a vehicle as one plain ordered read gives them, and what the log computes
// from each row and its predecessor: the distance, the consumption, the days between, the sums
// and averages. The figures are those the engine's own exact arithmetic gives: the amounts are
// held as the whole numbers of their smallest unit the columns store, divisions truncate toward
// zero at the scale the engine keeps, and a figure becomes a double the way the driver hands a
// fixed-point number over. So the main list, the statistics and the charts agree with each other
// and with what the engine would compute, to the last digit, without the engine's slow window
// functions.
namespace Refuelling
{

// Decimals of the stored fixed-point columns.
constexpr int kVolumeDecimals = 2;         // litru, decimal(5,2)
constexpr int kPricePerVolumeDecimals = 3; // cena_za_l, decimal(5,3)
constexpr int kPriceDecimals = 2;          // celkova_cena, decimal(7,2)
constexpr int kConsumptionDecimals = 2;    // litres * 100 / km at the volume's scale

// A fixed-point number of `decimals` decimals (0 to 18) as a double, as the driver gives it.
double ScaledValue(qint64 units, int decimals);

// One refuelling as read. A log holds every refuelling of a vehicle, so the members are in an
// order that leaves no padding between them.
struct CourseRow {
    int id = 0;
    int vehicleId = 0; // aid
    QDate datum;
    qint64 litru = 0;       // hundredths of a litre
    qint64 cenaZaL = 0;     // thousandths per litre
    qint64 celkovaCena = 0; // hundredths
    int tachometr = 0;
    int mistoJizdy = -1; // kind of driving, 0 to 3; -1 when not stored
    int fuelId = 0;      // phm; 0 when none
    int stationId = 0;   // pumpa; 0 when none
    int driverId = 0;    // rid; 0 when none
    QChar plna;          // 'p' full, 'n' partial ('a' in older files); null when empty
    QString driver;      // first name, a blank, surname; a blank alone without a driver
    QString note;

    double litres() const { return ScaledValue(litru, kVolumeDecimals); }
    double pricePerLitre() const { return ScaledValue(cenaZaL, kPricePerVolumeDecimals); }
    double totalPrice() const { return ScaledValue(celkovaCena, kPriceDecimals); }
};

// A vehicle's refuellings as read: up to some hundred thousand rows, which come straight from the
// engine's fetch into blocks of their own, so that the store never grows by copying and needs no
// count read ahead of them (which the engine answers by reading every row once more).
using Course = std::deque<CourseRow>;

// The order the log counts refuellings in: date, then odometer, then id (so that two rows alike
// in both keep one order everywhere).
bool CourseOrder(const CourseRow& a, const CourseRow& b);

struct CourseFilter {
    int vehicleId = 0;
    QDate from; // null: from the first refuelling
    QDate to;   // null: to the last
    std::optional<int> fuelId;
    std::optional<int> stationId;
    // The notes, which only the main list shows: the figures hold none of the vehicle's texts.
    bool notes = false;
};

// The vehicle's refuellings that pass the filter, in CourseOrder: one statement, each row read
// once; their notes empty unless the filter asks for them. Throws DatabaseError.
Course ReadCourse(Database& db, const CourseFilter& filter);
// The statement by which ReadCourse reads the rows, with its values: kCourseValueColumns, then
// the note and the vehicle. For a reader that must see the very rows the log reads.
struct CourseStatement {
    QString sql;
    QVariantList values;
};
CourseStatement CourseRowsStatement(const CourseFilter& filter);
// One refuelling as ReadCourse gives it; none when no row has that id. Throws DatabaseError.
std::optional<CourseRow> ReadCourseRow(Database& db, int id);

// The columns every read of refuellings into a CourseRow starts with, in this order.
inline constexpr const char* kCourseValueColumns =
    "id, datum, tachometr, litru, cena_za_l, celkova_cena, plna, misto_jizdy, phm, pumpa, rid";
// The values of those columns of the fetched row into `row` (its driver's name, note and vehicle
// are left as they are).
void TakeCourseValues(const DirectRows& fetched, CourseRow& row);

// What a row takes from the row before it in its sequence (none for the first).
struct CourseStep {
    std::optional<qint64> distance;    // km since the previous row (equal or falling readings too)
    std::optional<qint64> consumption; // hundredths of l/100 km; none without a non-zero distance
    std::optional<qint64> gapDays;     // days since the previous row
    QChar previousPlna;
    // A full refuelling's consumption is its own volume over the distance, any other's the
    // previous row's volume.
    std::optional<double> consumptionValue() const;
};
CourseStep StepFrom(const CourseRow* previous, const CourseRow& row);

// The average of fixed-point values as the engine's AVG gives it: the sum over the count,
// truncated toward zero at the values' scale; none without values.
class ScaledAverage
{
public:
    void add(qint64 units)
    {
        m_sum += units;
        ++m_count;
    }
    qint64 count() const { return m_count; }
    std::optional<double> value(int decimals) const;

private:
    qint64 m_sum = 0;
    qint64 m_count = 0;
};

// Sums and averages of a sequence of rows, as the engine's aggregates give them.
struct CourseTotals {
    qint64 count = 0;
    qint64 litres = 0; // hundredths
    qint64 price = 0;  // hundredths
    ScaledAverage pricePerLitre;

    void add(const CourseRow& row);
    double litresTotal() const { return ScaledValue(litres, kVolumeDecimals); }
    double priceTotal() const { return ScaledValue(price, kPriceDecimals); }
    double averagePricePerLitre() const { return pricePerLitre.value(kPricePerVolumeDecimals).value_or(0); }
};

} // namespace Refuelling
