/*
 * Builds one vehicle's statistics rows and brief report for a date range, and reports how the
 * build ended. `Build` is used once per request: `run` reads the settings' units and opens a
 * transaction. It then reads every refuelling of the vehicle in one pass, then the vehicle, then
 * the trips, expenditures and incomes of the range. After that it appends the rows section by
 * section in a fixed order and advances the progress. Guarded steps turn a database error into a
 * `StepFailure` carrying their own text. Any other database error reaches `build` as an unexpected
 * failure, and a `NoRecords` outcome leaves the rows and the brief report empty.
 */
#include "statistics/VehicleStatsBuilder.h"

#include <cmath>

#include <QSqlQuery>

#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/Errors.h"
#include "core/FieldText.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "refuelling/MainList.h"
#include "refuelling/RefuellingCourse.h"
#include "refuelling/TankRule.h"
#include "statistics/StatsRange.h"
#include "store/Database.h"
#include "store/DirectRows.h"

namespace Statistics
{

namespace
{

// Shown in place of a figure that cannot be computed, such as a cost per distance over no
// distance.
const QString kNone = QStringLiteral("-");

// Money and Count differ only in their decimals: 2 and 0 through FormatNumber.
QString Money(double value)
{
    return FormatNumber(value, 2);
}

QString Count(double value)
{
    return FormatNumber(value, 0);
}

// Two decimals, no thousands separators: figures other than money.
QString Plain(double value)
{
    return FormatFixed(value, 2);
}

QString DateText(const QDate& date)
{
    return DateFormat::FormatShortDate(date);
}

// Joins the two name columns starting at `first` with a space. When both are NULL it gives the
// single blank that stands for "no driver" elsewhere. A NULL surname alone leaves a trailing
// space, e.g. "Jan ".
QString DriverName(const QSqlQuery& query, int first)
{
    if (query.value(first).isNull() && query.value(first + 1).isNull())
        return QStringLiteral(" ");
    return query.value(first).toString() + QLatin1Char(' ') + query.value(first + 1).toString();
}

using Refuelling::CourseRow;

// A guarded step failed: its text, then the reason.
struct StepFailure {
    QString text;
};

// The figures of the range's refuellings the rows are built from.
struct RangeFigures {
    qint64 count = 0;
    double distance = 0; // km, less the replacement's offset when the range spans it
    qint64 gapDays = 0;  // days from each refuelling to the next
    Refuelling::CourseTotals totals;
    std::optional<CourseRow> first;
    std::optional<CourseRow> last;
    // The earliest of the equal largest and smallest volumes and prices.
    std::optional<CourseRow> highest;
    std::optional<CourseRow> lowest;
    std::optional<CourseRow> cheapest;
    std::optional<CourseRow> dearest;
    // Which consumptions the main list shows for these rows ([obecne] PlatnaSpotreba), and so
    // which ones the average of the consumptions takes.
    Refuelling::RowRules listRules;
    Refuelling::AverageOfConsumptions averageOfConsumptions;
    // The measured consumptions (above 0) of each kind of driving but the combined one.
    Refuelling::ScaledAverage byKind[3];
    qint64 distanceKm = 0; // the sum of the steps' distances

    double litres() const { return totals.litresTotal(); } // the refuelled volume
    double lastLitres() const { return last ? last->litres() : 0; }
    double fuelCost() const { return totals.priceTotal(); }

    // The next refuelling of the range, in its order. The range and the fuel make a sequence of
    // their own: its first row has no predecessor, even where the vehicle has earlier
    // refuellings, and each other row follows the previous one of the range (and fuel).
    void add(const CourseRow& row)
    {
        // The step is taken from the previous row of this range, not from the vehicle's previous
        // refuelling, so it has to run before `last` is replaced below.
        const Refuelling::CourseStep step = Refuelling::StepFrom(last ? &*last : nullptr, row);
        ++count;
        totals.add(row);
        // A step with no distance or gap (the range's first row) adds 0.
        distanceKm += step.distance.value_or(0);
        gapDays += step.gapDays.value_or(0);
        averageOfConsumptions.add(Refuelling::ShownConsumption(row, step, listRules));
        // Only driving kinds 0 to 2 index `byKind`, and only a positive consumption is taken; any
        // other kind value is left out of the per-kind averages.
        if (step.consumption && *step.consumption > 0 && row.mistoJizdy >= 0 && row.mistoJizdy < 3)
            byKind[row.mistoJizdy].add(*step.consumption);
        // Only a strictly larger or smaller value replaces the one held: the rows come by date and
        // reading, so the earliest of equal values stays.
        if (!first) {
            // The first row of the range seeds every extreme at once, so the comparisons below can
            // always dereference them.
            first = highest = lowest = cheapest = dearest = row;
        } else {
            if (row.litru > highest->litru)
                highest = row;
            if (row.litru < lowest->litru)
                lowest = row;
            if (row.cenaZaL < cheapest->cenaZaL)
                cheapest = row;
            if (row.cenaZaL > dearest->cenaZaL)
                dearest = row;
        }
        last = row;
    }
};

// Every refuelling of the vehicle, in the order of its index (the FIRST makes the engine walk the
// index instead of sorting the vehicle's rows in memory): the columns the figures take, no note.
const QString kCourseStatement =
    QStringLiteral("SELECT FIRST 2147483647 ") + QString::fromLatin1(Refuelling::kCourseValueColumns) +
    QStringLiteral(" FROM tankovani WHERE aid=? ORDER BY aid, datum, tachometr, id");

// Holds one request's reads and writes the rows into the caller's `out`. The references given to
// it must outlive it. The read steps fill the members that the row steps later use, so `run` keeps
// that order.
class Build
{
public:
    Build(Database& db, const VehicleStatsRequest& request, bool& tankNoticeShown, VehicleStats& out)
        : m_db(db), r(request), m_tankNoticeShown(tankNoticeShown), out(out)
    {
    }

    void run();

private:
    // A database error inside the step becomes a `StepFailure` with the step's text, which leaves
    // `run` and ends the whole build. `inspectionRows` and `tyreRows` instead catch their own
    // errors and only add a notice.
    template <typename F> void guarded(const QString& text, F step)
    {
        try {
            step();
        } catch (const DatabaseError& e) {
            throw StepFailure{StandardErrorTextWith(text, e)};
        }
    }
    // The step's text, then the reason filled with the error's class and message, then the closing
    // advice.
    static QString StandardErrorTextWith(const QString& text, const DatabaseError& e)
    {
        return text + FillPlaceholders(Dlg("ReasonErrorDescription"), {e.className(), e.message()}) +
               Dlg("RepeatOrContactAuthor");
    }
    void notice(Notice::Kind kind, const QString& text) { out.notices.push_back({kind, text}); }
    void add(const QString& label, const QString& value, const QString& unit)
    {
        out.rows.push_back({RowKind::Value, label, value, unit});
    }
    void separator() { out.rows.push_back(SeparatorRow()); }
    // With `r.block` the brief report gets no lines at all, while the rows are built as usual.
    void brief(const QString& line)
    {
        if (!r.block)
            out.brief << line;
    }
    // The line added is the two characters backslash and 'n', not a newline character.
    void briefBlank() { brief(QStringLiteral("\\n")); }
    // The last row's "label: value" line, with " unit" when asked.
    void briefLast(bool withUnit)
    {
        // Reads the last row added, so it has to follow an `add`; the result is "label: value" or
        // "label: value unit".
        const StatRow& row = out.rows.back();
        brief(row.label + QStringLiteral(": ") + row.value +
              (withUnit ? QLatin1Char(' ') + row.unit : QString()));
    }

    void readCourse();
    void readVehicle();
    void readRange();
    void vehicleRows();
    void inspectionRows();
    void consumptionRows();
    void priceRows();
    void distanceRows();
    void tyreRows();
    void costRows();
    void tankRows();

    Database& m_db;
    const VehicleStatsRequest& r;
    bool& m_tankNoticeShown;
    VehicleStats& out;

    // Set only when a fuel name is requested; -1 when that name is no longer stored, so no
    // refuelling matches it.
    std::optional<int> m_fuelId;
    // Of every refuelling of the vehicle, taken in one pass without holding the rows: the count,
    // the volume and both ends give the quick consumption, the latest one the fuel in the tank.
    qint64 m_courseCount = 0;
    qint64 m_courseLitres = 0; // hundredths
    std::optional<CourseRow> m_earliest;
    std::optional<CourseRow> m_latest;
    Refuelling::OdometerChange m_change;
    double m_quickConsumption = 0; // over all the vehicle's refuellings
    int m_lastRefuelOdometer = 0;

    // The vehicle.
    QString m_modelYear, m_vin, m_type, m_engine, m_fuel, m_bought, m_owner, m_manufacturer;
    qint64 m_price = 0;
    // `m_storedTank` and `m_storedReserve` are as stored. `m_tank` and `m_reserve` are what
    // TankAndReserve derives from them: first with no volume in `readVehicle`, then in `readRange`
    // with the range's largest refuelled volume.
    int m_storedTank = 0;       // auta.nadrz
    double m_storedReserve = 0; // auta.rezerva
    int m_tank = 0;
    double m_reserve = 0;

    // A single blank until a trip of the range gives a driver.
    QString m_tripDriver = QStringLiteral(" ");
    double m_expenditures = 0, m_incomes = 0;
    RangeFigures m_range;

    QString m_volumeUnit, m_distanceUnit, m_currency, m_consumptionUnit;
};

void Build::run()
{
    m_volumeUnit = Settings::Objem.read();
    m_distanceUnit = Settings::Delka.read();
    m_currency = Settings::CurrencySymbol();
    m_consumptionUnit = ConsumptionUnitLabel();

    // The reads share one transaction. `commit` is reached only after every row is built; the
    // early NoRecords return and any exception leave without it.
    Transaction transaction(m_db);
    if (!r.fuelName.isEmpty()) // a fuel name no longer stored matches no refuelling
        m_fuelId = FuelIdByName(m_db, r.fuelName).value_or(-1);

    // The odometer change and the row rules are read before `readCourse`. `RangeFigures::add`
    // needs the rules, and `CourseEndsStatus` and `readRange` need the change.
    m_change = Refuelling::ReadLastOdometerChange(m_db, r.vehicleId);
    m_range.listRules = Refuelling::ReadRowRules(MainListMode::Normal);
    r.progress.at(0.05);
    // One read of the vehicle's refuellings carries the range's figures (count, distance, sums,
    // extremes, the last refuelling's driver, the consumption averages) and the quick consumption;
    // its failure is reported with the text of the range's step.
    guarded(Dlg("CantObtainData"), [&] { readCourse(); });
    r.progress.at(0.3);
    // Not guarded: a database error here reaches `build` as an unexpected failure rather than a
    // step failure.
    readVehicle();
    readRange();
    // Set by `readRange` only when the range has no refuelling and the request asks to stop.
    if (out.outcome == VehicleStats::Outcome::NoRecords)
        return;

    out.rowsBuilt = true;
    out.rows.push_back(HeaderRow(r.caption));
    separator();
    vehicleRows();
    separator();
    briefBlank();
    inspectionRows();
    r.progress.at(0.65);
    consumptionRows();
    r.progress.at(0.85);
    priceRows();
    distanceRows();
    r.progress.at(0.9);
    tyreRows();
    r.progress.at(0.95);
    costRows();
    tankRows();
    separator();
    // Like the brief report, the fidelity rows are left out with `r.block`.
    if (!r.block) {
        const std::vector<StatRow> points = FidelityRows(m_db);
        out.rows.insert(out.rows.end(), points.begin(), points.end());
    }
    transaction.commit();
}

// Every row counts toward the vehicle-wide count, volume, earliest and latest refuelling. Only
// rows dated within the inclusive range, and of the requested fuel if any, go to `m_range`. A row
// can be read into both, since `m_range` is added before `m_latest` is set.
void Build::readCourse()
{
    {
        // The inner braces end the fetch before the driver's name is queried below.
        DirectRows fetched(m_db, kCourseStatement, {r.vehicleId});
        CourseRow row;
        for (qint64 index = 0; fetched.next(); ++index) {
            // The rows come as fast as the engine hands them over: a step (where a Cancel stops the
            // work) every few thousand of them.
            constexpr qint64 kRowsPerStep = 4096;
            // With 4096 rows per step, a step runs after the rows at indexes 4095, 8191 and so on;
            // fewer rows than that give none here.
            if (index % kRowsPerStep == kRowsPerStep - 1)
                LongOperation::step();
            Refuelling::TakeCourseValues(fetched, row);
            ++m_courseCount;
            m_courseLitres += row.litru;
            if (!m_earliest)
                m_earliest = row;
            if (row.datum >= r.from && row.datum <= r.to && (!m_fuelId || row.fuelId == *m_fuelId))
                m_range.add(row);
            m_latest = row;
        }
    }
    // The sum of the steps' kilometres; `readRange` later subtracts the odometer change's offset
    // when the range spans it.
    m_range.distance = double(m_range.distanceKm);
    // The driver of the range's last refuelling by name: a blank alone without one.
    if (m_range.last) {
        m_range.last->driver = QStringLiteral(" ");
        // A driver id of 0 or less, or no matching driver row, leaves the blank set just above.
        if (m_range.last->driverId > 0) {
            QSqlQuery names = Exec(m_db, QStringLiteral("SELECT jmeno, prijmeni FROM ridici WHERE id=?"),
                                   {m_range.last->driverId});
            if (names.next())
                m_range.last->driver = DriverName(names, 0);
            // Still inside `readCourse`'s guard, so a failed fetch is reported with the range
            // step's text.
            throwIfFetchFailed(m_db, names);
        }
    }
    Refuelling::CourseEnds ends;
    ends.count = m_courseCount;
    ends.litres = m_courseLitres;
    // With no refuelling at all, `first` and `latest` keep their defaults and only the zero count
    // and volume go in.
    if (m_earliest) {
        ends.first = *m_earliest;
        ends.latest = *m_latest;
    }
    // The latest trip's reading only makes the current odometer, which the statistics do not show:
    // it is not read.
    const Refuelling::OdometerStatus status = Refuelling::CourseEndsStatus(ends, 0, m_change);
    m_quickConsumption = status.quickConsumption;
    m_lastRefuelOdometer = status.lastRefuelOdometer;
}

void Build::readVehicle()
{
    QSqlQuery vehicle = Exec(
        m_db,
        QStringLiteral("SELECT auta.nazev, auta.spz, auta.vyrobeno, auta.koupeno, auta.cena, auta.nadrz, "
                       "auta.rezerva, auta.tachometr, auta.spotreba, auta.vin, typy_vozidel.typ_vozidla, "
                       "majitele.majitel, auta.motorizace, paliva.palivo FROM auta "
                       "LEFT JOIN typy_vozidel ON typy_vozidel.id=auta.typ_vozidla "
                       "LEFT JOIN majitele ON majitele.id=auta.majitel "
                       "LEFT JOIN paliva ON paliva.id=auta.palivo WHERE auta.id=?"),
        {r.vehicleId});
    if (vehicle.next()) {
        m_modelYear = vehicle.value(2).toString();
        // A NULL purchase date gives an empty text, which hides its row in `vehicleRows`.
        m_bought = vehicle.value(3).isNull() ? QString() : DateText(vehicle.value(3).toDate());
        m_price = vehicle.value(4).toLongLong();
        m_storedTank = vehicle.value(5).toInt();
        m_storedReserve = vehicle.value(6).toDouble();
        m_manufacturer = vehicle.value(8).toString();
        // Trimmed, so a VIN of blanks alone hides its row.
        m_vin = vehicle.value(9).toString().trimmed();
        m_type = vehicle.value(10).toString();
        m_owner = vehicle.value(11).toString();
        m_engine = vehicle.value(12).toString();
        m_fuel = vehicle.value(13).toString();
    }
    const Refuelling::TankFigures figures = Refuelling::TankAndReserve(m_storedTank, m_storedReserve, {});
    m_tank = figures.tank;
    m_reserve = figures.reserve;
    // The flag belongs to the caller, so the notice is given at most once for as long as the
    // caller keeps it set.
    if (m_tank == 0 && !m_tankNoticeShown) {
        notice(Notice::Info, Dlg("NoVehicleTank"));
        m_tankNoticeShown = true;
    }
}

void Build::readRange()
{
    guarded(Dlg("dlgStatCantObtainDriversData"), [&] {
        // The dates become whole days, from 00:00:00 of the first to 23:59:59 of the last. A trip
        // counts only when both its departure and its arrival fall inside. The list matches the
        // five placeholders in order.
        const QDateTime start(r.from, QTime(0, 0));
        const QDateTime end(r.to, QTime(23, 59, 59));
        const QVariantList range{r.vehicleId, start, end, start, end};
        const QString inRange = QStringLiteral("FROM jizdy LEFT JOIN ridici ON ridici.id=jizdy.rid WHERE "
                                               "aid=? AND datum_odjezdu BETWEEN ? AND ? "
                                               "AND datum_prijezdu BETWEEN ? AND ?");
        // The trip of the range that departed last, found along the index of departures, arrived no
        // later than the one that arrived last: only the trips arriving since then are sorted.
        const QVariant arrival = Scalar(m_db,
                                        QStringLiteral("SELECT FIRST 1 datum_prijezdu ") + inRange +
                                            QStringLiteral(" ORDER BY aid DESC, datum_odjezdu DESC, "
                                                           "tachometr_cil DESC"),
                                        range);
        // No trip in the range leaves the trip driver blank.
        if (!arrival.isValid() || arrival.isNull())
            return;
        // The same range plus the arrival found above: of the trips arriving at that moment or
        // later, the one arriving last gives the driver.
        QSqlQuery trip = Exec(m_db,
                              QStringLiteral("SELECT FIRST 1 ridici.jmeno, ridici.prijmeni ") + inRange +
                                  QStringLiteral(" AND datum_prijezdu >= ? ORDER BY datum_prijezdu DESC"),
                              QVariantList(range) << arrival);
        if (trip.next())
            m_tripDriver = DriverName(trip, 0);
    });
    r.progress.at(0.35);
    guarded(Dlg("dlgStatCantObtainDataExpInc"), [&] {
        // Each subselect takes its own three parameters, hence the list twice. A SUM over no rows
        // is NULL and reads as 0.
        const QVariantList sumValues{r.vehicleId, r.from, r.to};
        QSqlQuery sums = Exec(
            m_db,
            QStringLiteral("SELECT (SELECT SUM(cena) FROM vydaje WHERE aid=? AND datum >= ? AND datum <= ?), "
                           "(SELECT SUM(cena) FROM prijmy WHERE aid=? AND datum >= ? AND datum <= ?) "
                           "FROM rdb$database"),
            sumValues + sumValues);
        if (sums.next()) {
            m_expenditures = sums.value(0).toDouble();
            m_incomes = sums.value(1).toDouble();
        }
        throwIfFetchFailed(m_db, sums);
    });
    r.progress.at(0.4);

    // Tank and reserve are derived again, now with the range's largest refuelled volume (0 without
    // one).
    const Refuelling::TankFigures figures = Refuelling::TankAndReserve(
        m_storedTank, m_storedReserve, m_range.highest ? m_range.highest->litres() : 0.0);
    m_tank = figures.tank;
    m_reserve = figures.reserve;
    // Without `stopWhenEmpty` an empty range still builds every row, with zeros and `kNone`.
    if (m_range.count == 0 && r.stopWhenEmpty) {
        out.outcome = VehicleStats::Outcome::NoRecords;
        out.rowsBuilt = true; // the list and the brief report are emptied
        if (r.warnWhenEmpty)
            notice(Notice::Warning, Dlg("dlgStatNoRecordsFound"));
        return;
    }
    // `m_range.last` is set whenever `first` is. When the first and last refuelling of the range
    // lie on either side of the change date, the offset is taken off the distance.
    if (m_range.first &&
        Refuelling::SpansOdometerChange(m_range.first->datum, m_range.last->datum, m_change.date))
        m_range.distance -= m_change.offset;
    out.distance = m_range.distance;
}

// Each shown item goes to the rows and, as "label: value", to the brief report; an empty or hidden
// one adds neither.
void Build::vehicleRows()
{
    const auto item = [&](bool shown, const char* key, const QString& value) {
        if (!shown)
            return;
        add(Dlg(key), value, QString());
        briefLast(false);
    };
    item(!m_modelYear.isEmpty() && m_modelYear != QLatin1String("0"), "dlgStatModelYear", m_modelYear);
    item(!m_vin.isEmpty(), "dlgStatVIN", m_vin);
    item(!m_type.isEmpty(), "dlgStatVehicleType", m_type);
    // An empty engine size is stored as 0, like an empty model year.
    item(!m_engine.isEmpty() && m_engine != QLatin1String("0"), "dlgStatCubature", m_engine);
    item(!m_fuel.isEmpty(), "dlgStatFuel", m_fuel);
    item(!m_bought.isEmpty(), "dlgStatDateOfBuy", m_bought);
    item(!m_owner.isEmpty(), "dlgStatOwner", m_owner);
}

void Build::inspectionRows()
{
    // Months become days at 30 each: 6 months give 180 days.
    const int warnDays = Settings::UdrzbaMesice.read() * 30;
    bool any = false;
    try {
        QSqlQuery query = Exec(
            m_db,
            QStringLiteral("SELECT popis, datum FROM prohlidky WHERE aid=? AND statistiky=1 ORDER BY datum"),
            {r.vehicleId});
        while (query.next()) {
            LongOperation::step();
            const QDate due = query.value(1).toDate();
            const qint64 days = r.today.daysTo(due);
            QString status;
            // Due later than today by more than the warning days gives "OK (200 Days)" for 200
            // days against 180. Due later but within them gives "12 Days !". Due today or earlier
            // gives "! ! !".
            if (due > r.today && days > warnDays)
                status = QStringLiteral("OK (%1 %2)").arg(days).arg(OtherText("Days"));
            else if (due > r.today)
                status = QStringLiteral("%1 %2 !").arg(days).arg(OtherText("Days"));
            else
                status = QStringLiteral("! ! !");
            out.rows.push_back({RowKind::Inspection, query.value(0).toString(), DateText(due), status});
            brief(out.rows.back().label + QLatin1Char(' ') + out.rows.back().value + QLatin1Char(' ') +
                  status);
            any = true;
        }
    } catch (const DatabaseError& e) {
        // A failure keeps the inspection rows already added and adds only an error notice.
        notice(Notice::Error, StandardErrorTextWith(Dlg("CantObtainData"), e));
    }
    if (any) {
        separator();
        briefBlank();
    }
}

void Build::consumptionRows()
{
    // The consumption rows need at least two refuellings in the range, since one alone gives no
    // step.
    const bool several = m_range.count >= 2;
    if (several) {
        // The quick consumption is taken over all of the vehicle's refuellings, not just the
        // range. The row shows `kNone` when it is not positive, while the brief line shows the
        // formatted number.
        const double quick = m_quickConsumption;
        add(Dlg("dlgStatAverConsumption"), quick > 0 ? FormatConsumption(quick) : kNone, m_consumptionUnit);
        brief(out.rows.back().label + QStringLiteral(": ") + FormatConsumption(quick));

        QStringList kinds;
        for (const Refuelling::ScaledAverage& kind : m_range.byKind)
            kinds << FormatConsumption(kind.value(Refuelling::kConsumptionDecimals).value_or(0));
        add(OtherText("CTTown") + QLatin1Char('/') + OtherText("CTOutOfTown") + QLatin1Char('/') +
                OtherText("CTHighway"),
            kinds.join(QLatin1Char('/')), m_consumptionUnit);
        briefLast(true);

        if (!m_manufacturer.isEmpty()) {
            QString shown;
            // A stored text that does not read as numbers gives an error notice and no row.
            if (ManufacturerConsumption(m_manufacturer, shown))
                add(Dlg("dlgStatVehicleManufacturerConsumption"), shown, m_consumptionUnit);
            else
                notice(Notice::Error, Dlg("WrongManufacturerConsumption"));
        }
    }
    separator();
    briefBlank();
    add(Dlg("dlgStatLastDriverRefueled"), m_range.last ? m_range.last->driver : QStringLiteral(" "),
        QString());
    briefLast(false);
    add(Dlg("dlgStatLastDriverOnTrip"), m_tripDriver, QString());
    briefLast(false);
    separator();
    briefBlank();
}

void Build::priceRows()
{
    const int priceDecimals = Settings::DesMistaCenaL.read();
    if (m_range.count >= 2) {
        // By the one rule of that figure, as the print of the same rows gives it.
        const double average = m_range.averageOfConsumptions.litresPer100km().value_or(0);
        add(Dlg("dlgStatAverageFromAverConsumption"), FormatConsumption(average), m_consumptionUnit);
    }
    const auto price = [&](double value) { return FormatPricePerVolume(value, priceDecimals); };
    // A label with the date of the refuelling that gives the value; no date without one.
    using Held = std::optional<CourseRow>;
    // Without a refuelling the date part is formatted from a null date.
    const auto dated = [](const QString& label, const Held& row) {
        return label + QStringLiteral("  (") + DateText(row ? row->datum : QDate()) + QLatin1Char(')');
    };
    const auto pricePerLitre = [&](const Held& row) { return price(row ? row->pricePerLitre() : 0); };
    const auto litres = [](const Held& row) { return FormatVolume(row ? row->litres() : 0); };
    // These five rows come even for an empty range, with zeros from the missing rows.
    add(FillPlaceholders(Dlg("dlgStatAverPricePerL"), {m_volumeUnit}),
        price(m_range.totals.averagePricePerLitre()), m_currency);
    add(dated(FillPlaceholders(Dlg("dlgStatLowestPricePerL"), {m_volumeUnit}), m_range.cheapest),
        pricePerLitre(m_range.cheapest), m_currency);
    add(dated(FillPlaceholders(Dlg("dlgStatHighestPricePerL"), {m_volumeUnit}), m_range.dearest),
        pricePerLitre(m_range.dearest), m_currency);
    add(dated(Dlg("dlgStatLowestRefVolume"), m_range.lowest), litres(m_range.lowest), m_volumeUnit);
    add(dated(Dlg("dlgStatHighestRefVolume"), m_range.highest), litres(m_range.highest), m_volumeUnit);
}

void Build::distanceRows()
{
    const double distance = m_range.distance;
    // The last refuelling's volume is not yet burnt over the range's distance. Refuellings of 40,
    // 35 and 42 litres give 117 refuelled and 75 consumed.
    const double consumed = m_range.count >= 2 ? m_range.litres() - m_range.lastLitres() : 0;
    if (m_range.count >= 2) {
        separator();
        const QString perKm =
            Dlg("dlgStatAverPricePerKm") + QLatin1Char(' ') + m_distanceUnit + QStringLiteral(" (");
        const auto perDistance = [&](double cost) {
            // The distance is converted to the display unit before dividing, so the cost is per
            // shown unit.
            return distance > 0 ? Money(cost / ConvertDistance(distance)) : kNone;
        };
        add(perKm + Dlg("dlgStatFuelOnly") + QLatin1Char(')'), perDistance(m_range.fuelCost()), m_currency);
        briefLast(true);
        add(perKm + Dlg("dlgStatFuelAndExpenditures") + QLatin1Char(')'),
            perDistance(m_range.fuelCost() + m_expenditures), m_currency);
        briefLast(true);
        add(perKm + Dlg("dlgStatFuelAndExpendituresAndVehiclePrice") + QLatin1Char(')'),
            perDistance(m_range.fuelCost() + m_expenditures + double(m_price)), m_currency);
        briefLast(true);
        // Both units converted: display distance over display volume.
        add(PrvniVelke(m_distanceUnit) + QLatin1Char('/') + m_volumeUnit,
            distance > 0 && consumed > 0 ? FormatDistance(distance / ConvertVolume(consumed)) : kNone,
            m_distanceUnit);
        // 1 to 31 January gives 30 days, and 900 km gives 30 per day. A range within one day
        // divides by nothing and shows the whole distance.
        const qint64 days = r.from.daysTo(r.to);
        add(Dlg("dlgStatAverDistancePerDay"), FormatDistance(days < 1 ? distance : distance / double(days)),
            m_distanceUnit);
        // Three refuellings with gaps of 10 and 14 days give 24 / 2 = 12.00.
        const double interval = double(m_range.gapDays) / double(m_range.count - 1);
        add(Dlg("dlgStatAverRefInterval"), interval > 0 ? Plain(interval) : kNone, OtherText("Days"));
    }
    separator();
    add(Dlg("dlgStatTotalFuel") + QStringLiteral(" (") + OtherText("Consumed") + QLatin1Char('/') +
            OtherText("Refueled") + QLatin1Char(')'),
        (consumed > 0 ? FormatVolume(consumed) : QStringLiteral(" - ")) + QLatin1Char('/') +
            FormatVolume(m_range.litres()),
        m_volumeUnit);
    add(Dlg("dlgStatTotalDistance") + QLatin1Char(' ') + Dlg("dlgStatDistanceDescription"),
        FormatDistance(distance), m_distanceUnit);
    separator();
}

void Build::tyreRows()
{
    // Summer, winter, universal: each change lasts until the next change of any kind, or until the
    // vehicle's latest reading.
    struct TyreKind {
        int type;
        QString caption;
    };
    const TyreKind kinds[] = {{1, Dlg("dlgStatDistanceOnSummerTyres")},
                              {2, Dlg("dlgStatDistanceOnWinterTyres")},
                              {0, Dlg("dlgStatDistanceOnUniversalTyres")}};
    struct Change {
        QDate date; // null when not stored: then no change follows it and no trip ends it
        qint64 reading = 0;
        int type = 0;
    };
    bool anyDistance = false;
    try {
        // Every change of the vehicle at once; a change's end is found among them.
        std::vector<Change> changes;
        QSqlQuery query =
            Exec(m_db,
                 QStringLiteral(
                     "SELECT datum, tachometr, typ_pneu FROM pneu WHERE aid=? ORDER BY datum, tachometr"),
                 {r.vehicleId});
        while (query.next())
            changes.push_back({query.value(0).toDate(), query.value(1).toLongLong(), query.value(2).toInt()});
        throwIfFetchFailed(m_db, query);
        // The lowest reading above the change's among the changes of its day or later.
        const auto nextReading = [&](const Change& change) {
            std::optional<qint64> next;
            if (change.date.isValid())
                for (const Change& other : changes)
                    if (other.date.isValid() && other.date >= change.date && other.reading > change.reading &&
                        (!next || other.reading < *next))
                        next = other.reading;
            return next;
        };
        for (const TyreKind& kind : kinds) {
            qint64 count = 0;
            qint64 kilometres = 0;
            for (const Change& change : changes) {
                if (change.type != kind.type)
                    continue;
                LongOperation::step();
                ++count;
                qint64 end = 0;
                if (const std::optional<qint64> next = nextReading(change)) {
                    end = *next;
                } else {
                    // The highest arrival reading above the change's since its day.
                    const qint64 trip =
                        Scalar(m_db,
                               QStringLiteral("SELECT MAX(tachometr_cil) FROM jizdy WHERE aid=? AND "
                                              "datum_prijezdu >= ? AND tachometr_cil > ?"),
                               {r.vehicleId, QDateTime(change.date, QTime(0, 0)), change.reading})
                            .toLongLong();
                    end = std::max<qint64>(m_lastRefuelOdometer, trip);
                }
                // An end at or below the change's reading adds nothing, but the change is still
                // counted.
                if (end > change.reading)
                    kilometres += end - change.reading;
            }
            // A kind with no change gets no row; a kind whose changes cover 0 km still gets one.
            if (count == 0)
                continue;
            add(kind.caption + QStringLiteral(" (") + Dlg("dlgStatTyreChangeNo") + QStringLiteral(": ") +
                    QString::number(count) + QLatin1Char(')'),
                FormatDistance(double(kilometres)), m_distanceUnit);
            anyDistance = anyDistance || kilometres > 0;
        }
    } catch (const DatabaseError& e) {
        notice(Notice::Error, StandardErrorTextWith(Dlg("CantObtainData"), e));
    }
    if (anyDistance)
        separator();
}

// Not guarded: a database error here reaches `build` as an unexpected failure. Fuel and other
// expenditures follow the range, while the repairs and the vehicle price do not depend on the
// dates.
void Build::costRows()
{
    const double fuel = m_range.fuelCost();
    const double price = double(m_price);
    add(Dlg("dlgStatFuelExpenditures"), Money(fuel), m_currency);
    add(Dlg("dlgStatOtherExpenditures"), Money(m_expenditures), m_currency);
    briefBlank();
    add(Dlg("dlgStatAllExpenditures"), Money(fuel + m_expenditures), m_currency);
    briefLast(true);
    add(Dlg("dlgStatAllExpendituresInclVehiclePrice"), Money(fuel + m_expenditures + price), m_currency);

    const qint64 repairs =
        Scalar(m_db, QStringLiteral("SELECT COUNT(id) FROM opravy WHERE aid=?"), {r.vehicleId}).toLongLong();
    if (repairs > 0) {
        // The expenditures tied to a repair through any of its five links, summed over every
        // repair of the vehicle.
        const double cost =
            Scalar(m_db,
                   QStringLiteral(
                       "SELECT SUM(vydaje.cena) FROM opravy, vydaje WHERE (vydaje.id = opravy.vid OR "
                       "vydaje.id = opravy.vid2 OR vydaje.id = opravy.vid3 OR vydaje.id = opravy.vid4 OR "
                       "vydaje.id = opravy.vid5) AND opravy.aid=?"),
                   {r.vehicleId})
                .toDouble();
        separator();
        briefBlank();
        add(Dlg("dlgStatNumberOfRepairs"), Count(double(repairs)), QString());
        briefLast(false);
        add(Dlg("dlgStatRepairsTotalCost"), Money(cost), m_currency);
        briefLast(true);
    }
    add(Dlg("dlgStatVehiclePrice"), Money(price), m_currency);
    briefBlank();
    separator();
    add(Dlg("dlgStatIncomes"), Money(m_incomes), m_currency);
    briefLast(true);
    add(Dlg("dlgStatBalanceNoFuel"), Money(m_incomes - m_expenditures), m_currency);
    briefLast(true);
    add(Dlg("dlgStatBalanceOnlyFuel"), Money(m_incomes - fuel), m_currency);
    briefLast(true);
    add(Dlg("dlgStatBalanceInclFuel"), Money(m_incomes - (fuel + m_expenditures)), m_currency);
    briefLast(true);
    separator();
}

// The reach of a volume is the range's distance per consumed litre times that volume. 900 km on 60
// consumed litres gives 750 for a 50-litre tank.
void Build::tankRows()
{
    if (m_range.count < 2)
        return;
    const double distance = m_range.distance;
    const double consumed = m_range.litres() - m_range.lastLitres();
    const auto reach = [&](double litres) {
        return consumed > 0 ? FormatDistance(distance * litres / consumed) : kNone;
    };
    add(Dlg("dlgStatDistanceFullTank") + QStringLiteral(" (") + FormatGeneral(ShownVolume(m_tank)) +
            QLatin1Char(' ') + m_volumeUnit + QLatin1Char(')'),
        reach(m_tank), m_distanceUnit);
    add(Dlg("dlgStatDistanceReserve") + QStringLiteral(" (") + FormatGeneral(ShownVolume(m_reserve)) +
            QLatin1Char(' ') + m_volumeUnit + QLatin1Char(')'),
        reach(m_reserve), m_distanceUnit);
    // With a chosen fuel, the last two rows are left out, since they use the latest refuelling of
    // any fuel.
    if (m_fuelId)
        return;
    // The vehicle's latest refuelling of all, whatever the range.
    double inTank = 0;
    if (m_latest)
        inTank = m_latest->plna == QLatin1Char('p') ? double(m_tank) : m_latest->litres();
    add(Dlg("dlgStatDistanceLastRefueled"), reach(inTank), m_distanceUnit);
    add(Dlg("dlgStatNextRefueling"),
        consumed > 0 ? FormatDistance(m_lastRefuelOdometer + distance * inTank / consumed -
                                      distance * m_reserve / consumed)
                     : kNone,
        m_distanceUnit);
}

} // namespace

// Each call builds fresh statistics. A step failure gives its text as an error notice. Any other
// database error also keeps its class and message for the caller.
VehicleStats VehicleStatsBuilder::build(const VehicleStatsRequest& request, bool& tankNoticeShown)
{
    VehicleStats out;
    Build build(m_db, request, tankNoticeShown, out);
    try {
        build.run();
    } catch (const StepFailure& failure) {
        out.outcome = VehicleStats::Outcome::Failed;
        out.notices.push_back({Notice::Error, failure.text});
    } catch (const DatabaseError& e) {
        out.outcome = VehicleStats::Outcome::Failed;
        out.unexpectedFailure = true;
        out.failureClass = e.className();
        out.failureMessage = e.message();
        out.notices.push_back({Notice::Error, e.message()});
    }
    // A NoRecords outcome empties the list and the brief report, even though `rowsBuilt` is true.
    if (out.outcome == VehicleStats::Outcome::NoRecords) {
        out.rows.clear();
        out.brief.clear();
    }
    return out;
}

// One row per fidelity-points name with its summed points; with none stored, a single row shows
// `kNone`.
std::vector<StatRow> FidelityRows(Database& db)
{
    std::vector<StatRow> rows;
    const QString label = Dlg("dlgStatFidelityPts");
    const QString unit = OtherText("Points");
    QSqlQuery query = Exec(db, QStringLiteral("SELECT SUM(body), nazev FROM body GROUP BY nazev"));
    while (query.next())
        rows.push_back({RowKind::Value, label + QStringLiteral(": ") + query.value(1).toString(),
                        query.value(0).toString(), unit});
    if (rows.empty())
        rows.push_back({RowKind::Value, label, kNone, unit});
    return rows;
}

// Takes at most three '/'-separated parts, and an empty part stays 0. One unreadable part returns
// false and leaves `shown` untouched.
bool ManufacturerConsumption(const QString& text, QString& shown)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    double numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty())
            continue;
        // Stored as typed under whatever locale ran then: "6.5/5.0" and "6,5/5,0" alike.
        const std::optional<double> number = ReadStoredNumber(part);
        if (!number)
            return false;
        numbers[i] = *number;
    }
    // A value that is not positive is left out: "6.5//4.8" shows two figures joined by '/', and
    // "/5" shows a leading '/' before its single figure.
    shown = numbers[0] > 0 ? FormatConsumption(numbers[0]) : QString();
    for (int i = 1; i < 3; ++i)
        if (numbers[i] > 0)
            shown += QLatin1Char('/') + FormatConsumption(numbers[i]);
    return true;
}

} // namespace Statistics
