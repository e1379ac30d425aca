/*
 * Builds one vehicle's main refuelling list from its date-ordered refuellings. ReadVehicleLog
 * reads the vehicle's values and its whole log once. BuildMainList takes the period's run of rows,
 * has listFigures compute the totals, the vehicle status and the RowRules, and then builds each
 * row from the row before it in the period. ChangeMainList applies one changed refuelling to the
 * held log and rebuilds only the rows whose distance depends on it. ReadOdometerStatus gets the
 * same status in one SQL statement for callers without a log, and MainListStatus turns the figures
 * into status-bar texts.
 */
#include "refuelling/MainList.h"

#include <algorithm>
#include <cmath>

#include <QSet>
#include <QSqlQuery>

#include "core/DisplayUnits.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "refuelling/TankRule.h"

namespace Refuelling
{

namespace
{

// Shown in the consumption and distance columns where a row has no figure; SharedFigures shares it
// like any other text.
const QString kNoValue = QStringLiteral("---");

// The values every row takes as they are.
TTankovani plainValues(const CourseRow& row, const RowRules& rules)
{
    TTankovani t;
    t.Id = row.id;
    t.Datum = row.datum;
    t.Tachometr = row.tachometr;
    t.CerpanoL = row.litres();
    t.CenaZaL = row.pricePerLitre();
    t.Cena = row.totalPrice();
    t.Ridic = row.driver;
    // Strictly later: a refuelling on the replacement day already reads the new odometer, so it is
    // not marked.
    t.PredVymenouTacho = rules.lastOdometerChange.isValid() && rules.lastOdometerChange > row.datum;
    return t;
}

quint8 tankMark(const CourseRow& row, const RowRules& rules)
{
    // Strictly more than the tank: a refuelling of exactly the tank volume keeps no mark.
    return row.litres() > rules.tankVolume ? MarkChecked : MarkNone;
}

// Whether the row's consumption is a measured one: after a partial refuelling neither the
// partial row nor the next full one is.
bool measured(const CourseRow& row, const CourseStep& step)
{
    // 'n' rows are never measured, and a 'p' row is not measured right after an 'n' row. In the
    // order p, n, p, p only the last row is measured.
    if (row.plna == QLatin1Char('n'))
        return false;
    if (row.plna == QLatin1Char('p'))
        return step.previousPlna != QLatin1Char('n');
    return true;
}

} // namespace

QDate ListPeriod::firstDay() const
{
    // Month 0 is the whole year, so the period starts on 1 January.
    return QDate(year, month > 0 ? month : 1, 1);
}

QDate ListPeriod::lastDay() const
{
    // Month 0 ends in December; daysInMonth gives the last day, e.g. 29 for February 2024.
    const QDate first(year, month > 0 ? month : 12, 1);
    return QDate(year, first.month(), first.daysInMonth());
}

// --- the vehicle's status ---------------------------------------------------------------------

OdometerChange ReadLastOdometerChange(Database& db, int vehicleId)
{
    OdometerChange change;
    // FIRST 1 with datum DESC takes only the latest replacement. Without one the date stays null,
    // which SpansOdometerChange treats as no replacement.
    QSqlQuery query = Exec(db,
                           QStringLiteral("SELECT FIRST 1 datum, tacho_nove, tacho_stare FROM vymena_tacho "
                                          "WHERE aid=? ORDER BY datum DESC"),
                           {vehicleId});
    if (query.next()) {
        change.date = query.value(0).toDate();
        change.newReading = query.value(1).toInt();
        // New minus old: a new odometer set to 0 over an old one at 90200 gives -90200.
        change.offset = query.value(1).toInt() - query.value(2).toInt();
    }
    return change;
}

bool SpansOdometerChange(const QDate& firstDate, const QDate& lastDate, const QDate& changeDate)
{
    // The first must be strictly before the replacement and the last on or after it. Refuellings
    // on 1 March and 10 March span a replacement of 10 March but not one of 1 March.
    return changeDate.isValid() && firstDate.isValid() && lastDate.isValid() && firstDate < changeDate &&
           changeDate <= lastDate;
}

namespace
{

// The readings and volumes the status is computed from.
struct StatusInputs {
    qint64 count = 0;
    int firstReading = 0;
    QDate firstDate;
    int lastReading = 0;
    QDate lastDate;
    double totalLitres = 0;
    double lastLitres = 0;
};

OdometerStatus statusOf(const StatusInputs& in, int lastTripOdometer, const OdometerChange& change)
{
    OdometerStatus status;
    status.lastTripOdometer = lastTripOdometer;
    status.lastRefuelOdometer = in.lastReading;
    // Either reading may be ahead: a trip after the last refuelling raises the current reading
    // past it.
    status.currentOdometer = std::max(status.lastRefuelOdometer, status.lastTripOdometer);
    // One refuelling gives no distance, so the average stays 0.
    if (in.count > 1) {
        // The fuel burnt after the first refuelling.
        const double burnt = in.totalLitres - in.lastLitres;
        const qint64 distance =
            qint64(in.lastReading) - in.firstReading -
            (SpansOdometerChange(in.firstDate, in.lastDate, change.date) ? change.offset : 0);
        // Zero or negative distances leave quickConsumption at 0 instead of dividing by them.
        if (distance > 0)
            status.quickConsumption = burnt / double(distance) * 100.0;
    }
    return status;
}

} // namespace

// The arrival reading of the vehicle's latest trip, as a subquery on "?" for the vehicle. Ordered as
// a descending index of the vehicle's trips reads, so the engine walks it from its end instead of
// sorting every trip of the vehicle.
const QString kLastTripReading = QStringLiteral("(SELECT FIRST 1 tachometr_cil FROM jizdy WHERE aid=? "
                                                "ORDER BY aid DESC, datum_odjezdu DESC, tachometr_cil DESC)");

int ReadLastTripOdometer(Database& db, int vehicleId)
{
    // rdb$database has a single row, so the subquery is read once; a null result (no trips)
    // converts to 0.
    return Scalar(db, QStringLiteral("SELECT ") + kLastTripReading + QStringLiteral(" FROM rdb$database"),
                  {vehicleId})
        .toInt();
}

OdometerStatus ReadOdometerStatus(Database& db, int vehicleId, const OdometerChange& change,
                                  StatusParts parts)
{
    // One statement: the volume and count of every refuelling, the first and the latest refuelling
    // by date and then reading (each taken from an end of the vehicle's index), and the latest
    // trip's arrival reading.
    const bool average = parts == StatusParts::All;
    // Without the average, a constant row replaces the SUM and COUNT over every refuelling, and
    // its count of 0 makes statusOf skip the average.
    const QString totals = average ? QStringLiteral("SELECT SUM(litru) AS litres, COUNT(id) AS refuellings "
                                                    "FROM tankovani WHERE aid=?")
                                   : QStringLiteral("SELECT 0 AS litres, 0 AS refuellings FROM rdb$database");
    // %1 takes a column name, so one ordered lookup serves each value read from the first or the
    // latest refuelling.
    const QString first = QStringLiteral("(SELECT FIRST 1 %1 FROM tankovani WHERE aid=? "
                                         "ORDER BY aid, datum, tachometr, id)");
    const QString last = QStringLiteral("(SELECT FIRST 1 %1 FROM tankovani WHERE aid=? "
                                        "ORDER BY aid DESC, datum DESC, tachometr DESC, id DESC)");
    QSqlQuery query =
        Exec(db,
             QStringLiteral("SELECT litres, refuellings, %1, %2, %3, %4, %5, %6 FROM (%7)")
                 .arg(first.arg(QStringLiteral("tachometr")), first.arg(QStringLiteral("datum")),
                      last.arg(QStringLiteral("tachometr")), last.arg(QStringLiteral("datum")),
                      last.arg(QStringLiteral("litru")), kLastTripReading, totals),
             QVariantList(average ? 7 : 6, vehicleId));
    StatusInputs in;
    int lastTrip = 0;
    // An aggregate without GROUP BY yields one row even without refuellings; the subqueries are
    // then null and read as 0.
    if (query.next()) {
        in.totalLitres = query.value(0).toDouble();
        in.count = query.value(1).toLongLong();
        in.firstReading = query.value(2).toInt();
        in.firstDate = query.value(3).toDate();
        in.lastReading = query.value(4).toInt();
        in.lastDate = query.value(5).toDate();
        in.lastLitres = query.value(6).toDouble();
        lastTrip = query.value(7).toInt();
    }
    throwIfFetchFailed(db, query);
    return statusOf(in, lastTrip, change);
}

OdometerStatus CourseEndsStatus(const CourseEnds& ends, int lastTripOdometer, const OdometerChange& change)
{
    StatusInputs in;
    in.count = ends.count;
    if (ends.count > 0) {
        in.firstReading = ends.first.tachometr;
        in.firstDate = ends.first.datum;
        in.lastReading = ends.latest.tachometr;
        in.lastDate = ends.latest.datum;
        in.lastLitres = ends.latest.litres();
        // The course sums litres as stored integers (hundredths, per CourseEnds); ScaledValue
        // brings the sum back to litres for statusOf.
        in.totalLitres = ScaledValue(ends.litres, kVolumeDecimals);
    }
    return statusOf(in, lastTripOdometer, change);
}

OdometerStatus CourseStatus(const Course& course, int lastTripOdometer, const OdometerChange& change)
{
    CourseEnds ends;
    // The course must be in CourseOrder, as ReadCourse gives it, for front and back to be the
    // first and the latest refuelling.
    ends.count = qint64(course.size());
    if (!course.empty()) {
        ends.first = course.front();
        ends.latest = course.back();
        for (const CourseRow& row : course)
            ends.litres += row.litru;
    }
    return CourseEndsStatus(ends, lastTripOdometer, change);
}

// --- the rows ---------------------------------------------------------------------------------

RowRules ReadRowRules(MainListMode check)
{
    RowRules rules;
    rules.check = check;
    // Each check mode reads the same three settings; the vehicle's tank, average and replacement
    // are added by listFigures.
    rules.limitMarks = Settings::PrumSpotreba.read();
    rules.limit = Settings::PrumSpotrebaHodnota.read();
    rules.validOnly = Settings::PlatnaSpotreba.read();
    return rules;
}

quint8 SuspiciousMark(double c, double q, int deviationPercent)
{
    // A zero or missing value on either side never marks a row.
    if (c <= 0 || q <= 0)
        return MarkNone; // nothing to compare
    if (c == q)
        return MarkReference;
    // Measured against the smaller value, so the deviation is the same in both directions.
    // Consumption 10 against 7.5 gives 33.3 %, checked at 30; 6 against 7.5 gives 25 %, unmarked.
    const double deviation = c > q ? c * 100 / q - 100 : q * 100 / c - 100;
    return deviation >= deviationPercent ? MarkChecked : MarkNone;
}

TTankovani BuildFirstRow(const CourseRow& row, const RowRules& rules)
{
    TTankovani t = plainValues(row, rules);
    // A first row has no distance, so it can never be over the limit; with limit marks on it gets
    // the reference mark.
    t.Ikona = rules.limitMarks ? MarkReference : MarkNone;
    t.PrumernaSpotreba = kNoValue;
    t.Vzdalenost = kNoValue;
    t.Poznamka = row.note;
    t.Poznamka.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // The tank check replaces any limit mark, since that check concerns litres only.
    if (rules.check == MainListMode::TankVolumeCheck)
        t.Ikona = tankMark(row, rules);
    return t;
}

std::optional<qint64> ShownConsumption(const CourseRow& row, const CourseStep& step, const RowRules& rules)
{
    // The same conditions as BuildRow's noDistance, so a shown consumption always has a distance.
    if (!step.distance || *step.distance < 1 || !step.consumption)
        return std::nullopt;
    // The suspicious check shows every computed consumption, measured or not, whatever
    // PlatnaSpotreba says.
    if (rules.validOnly && rules.check != MainListMode::SuspiciousCheck && !measured(row, step))
        return std::nullopt;
    return step.consumption;
}

TTankovani BuildRow(const CourseRow& row, const CourseStep& step, const RowRules& rules)
{
    TTankovani t = plainValues(row, rules);
    t.Poznamka = row.note;
    // Equal or falling readings (a replaced odometer) give no distance and no consumption.
    const std::optional<double> consumption = step.consumptionValue();
    // A missing consumption counts like a missing distance: the row gets MarkNoDistance and no
    // figures.
    const bool noDistance = !step.distance || *step.distance < 1 || !consumption;
    const double spotreba = consumption.value_or(0);
    if (noDistance) {
        t.Ikona = MarkNoDistance;
    } else {
        // The text and display value come from the row's consumption in l/100 km, while the
        // hundredths kept for averages come from ShownConsumption.
        if (const std::optional<qint64> shown = ShownConsumption(row, step, rules)) {
            t.PrumernaSpotreba = FormatConsumption(spotreba);
            t.PrumernaSpotrebaNo = ConvertConsumption(spotreba);
            t.ConsumptionHundredths = qint32(*shown);
        } else {
            t.PrumernaSpotreba = kNoValue;
        }
        t.Vzdalenost = FormatDistance(double(*step.distance));
        t.VzdalenostNo = int(*step.distance);
        // Strictly above the limit: with a limit of 8.0, a consumption of 8.0 is within it.
        if (rules.limitMarks)
            t.Ikona = spotreba > rules.limit ? MarkOverLimit : MarkWithinLimit;
    }
    // A check mode replaces the limit mark. The tank check marks even rows without a distance,
    // while the suspicious check leaves MarkNoDistance on them.
    switch (rules.check) {
    case MainListMode::TankVolumeCheck:
        t.Ikona = tankMark(row, rules);
        break;
    case MainListMode::SuspiciousCheck:
        if (!noDistance)
            t.Ikona = SuspiciousMark(spotreba, rules.quickConsumption, rules.suspiciousDeviation);
        break;
    case MainListMode::Normal:
    case MainListMode::Filtered:
        break;
    }
    return t;
}

// --- the load ---------------------------------------------------------------------------------

namespace
{

// The log's rows in the request's period: a run of its rows, since the log is ordered by date.
struct PeriodRows {
    size_t begin = 0;
    size_t end = 0;
};

PeriodRows periodRows(const Course& course, const ListPeriod& period)
{
    // Without a year every row of the log is listed.
    if (!period.restricted())
        return {0, course.size()};
    const QDate first = period.firstDay();
    const QDate last = period.lastDay();
    // partition_point needs the course ordered by date. For March 2023, begin is the first row
    // dated on or after 1 March and end the first after 31 March.
    const auto begin = std::partition_point(course.begin(), course.end(),
                                            [&](const CourseRow& row) { return row.datum < first; });
    const auto end =
        std::partition_point(begin, course.end(), [&](const CourseRow& row) { return row.datum <= last; });
    return {size_t(begin - course.begin()), size_t(end - course.begin())};
}

// The list's row of the log's row at `index`: the period's first row has no predecessor.
TTankovani listRow(const Course& course, const PeriodRows& period, size_t index, const RowRules& rules)
{
    // The period's first row, not the log's: a 1 March row shows "---" even if a February
    // refuelling precedes it in the log.
    if (index == period.begin)
        return BuildFirstRow(course[index], rules);
    return BuildRow(course[index], StepFrom(&course[index - 1], course[index]), rules);
}

// The distance and consumption texts repeat from row to row (some hundred distinct ones among a
// hundred thousand rows): the rows of a list share one string of each instead of holding their
// own.
class SharedFigures
{
public:
    void share(TTankovani& row)
    {
        share(row.Vzdalenost);
        share(row.PrumernaSpotreba);
    }

private:
    void share(QString& text)
    {
        // Texts left empty (no distance) are not stored.
        if (text.isEmpty())
            return;
        // The first copy of each text is kept, and later equal texts are assigned from it, so Qt's
        // implicit sharing leaves one buffer per distinct text.
        const auto seen = m_texts.constFind(text);
        if (seen == m_texts.cend())
            m_texts.insert(text);
        else
            text = *seen;
    }

    QSet<QString> m_texts;
};

// The rules of the request with the log's own values, and everything of the list but its rows.
RowRules listFigures(const VehicleLog& log, const MainListRequest& request, const PeriodRows& period,
                     MainListData& data)
{
    data.fidelityPoints = log.fidelityPoints;
    data.change = log.change;
    // The status always covers the whole log, whatever the period.
    data.status = CourseStatus(log.course, log.lastTripOdometer, log.change);
    // The largest refuelling over the whole log, none for an empty log; TankAndReserve gets it
    // with the stored tank and reserve.
    std::optional<double> largest;
    for (const CourseRow& row : log.course)
        if (!largest || row.litres() > *largest)
            largest = row.litres();
    const TankFigures figures = TankAndReserve(log.nadrz, log.rezerva, largest);
    data.tankVolume = figures.tank;
    data.reserveVolume = figures.reserve;
    // Only the tank check stops on a missing stored tank; other modes go on with TankAndReserve's
    // figure.
    data.tankMissing = StoredTankVolume(log.nadrz) == 0 && request.check == MainListMode::TankVolumeCheck;
    // An empty period leaves count 0, which MainListStatus shows as no records found.
    if (!data.tankMissing && period.end > period.begin) {
        data.count = qsizetype(period.end - period.begin);
        CourseTotals totals;
        for (size_t i = period.begin; i < period.end; ++i)
            totals.add(log.course[i]);
        data.litresTotal = totals.litresTotal();
        data.averagePricePerLitre = totals.averagePricePerLitre();
        data.priceTotal = totals.priceTotal();
        // The distances from one row to the next add up to the last reading less the first.
        const CourseRow& first = log.course[period.begin];
        const CourseRow& last = log.course[period.end - 1];
        // Readings from 12000 to 12850 give 850 km, the sum of the rows' distances.
        data.distanceTotal = qint64(last.tachometr) - first.tachometr;
        // The replacement's jump is in the distances only when the list has rows on both sides.
        if (SpansOdometerChange(first.datum, last.datum, log.change.date))
            data.distanceTotal -= log.change.offset;
    }
    RowRules rules = request.rules;
    rules.tankVolume = data.tankVolume;
    rules.quickConsumption = data.status.quickConsumption;
    // BuildRow's plain values compare each row's date with this to set PredVymenouTacho.
    rules.lastOdometerChange = log.change.date;
    return rules;
}

size_t indexOf(const Course& course, int id)
{
    // course.size() when the id is absent; callers test against the size.
    return size_t(
        std::find_if(course.begin(), course.end(), [id](const CourseRow& r) { return r.id == id; }) -
        course.begin());
}

} // namespace

void VehicleLog::apply(int id, const std::optional<CourseRow>& row)
{
    const size_t held = indexOf(course, id);
    // A deleted row, or one moved to another vehicle, is only taken out of this log.
    const bool kept = row && row->vehicleId == vehicleId;
    // A change that leaves the refuelling between the same neighbours (a note, a price, an
    // odometer that stays in order) is made in place: on a long log moving every row after it out
    // and back would be most of the work.
    if (kept && held < course.size() && (held == 0 || CourseOrder(course[held - 1], *row)) &&
        (held + 1 == course.size() || CourseOrder(*row, course[held + 1]))) {
        course[held] = *row;
        return;
    }
    // held equals the size for a refuelling the log did not hold: a new one is only inserted.
    if (held < course.size())
        course.erase(course.begin() + qsizetype(held));
    if (kept)
        course.insert(std::upper_bound(course.begin(), course.end(), *row, CourseOrder), *row);
}

VehicleLog ReadVehicleLog(Database& db, int vehicleId)
{
    VehicleLog log;
    log.vehicleId = vehicleId;
    // Without a vehicle row the tank and reserve stay 0.
    QSqlQuery tank = Exec(db, QStringLiteral("SELECT nadrz, rezerva FROM auta WHERE id=?"), {vehicleId});
    if (tank.next()) {
        log.nadrz = tank.value(0).toInt();
        log.rezerva = tank.value(1).toDouble();
    }
    log.fidelityPoints = ReadFidelityPointsTotal(db);
    log.change = ReadLastOdometerChange(db, vehicleId);
    log.lastTripOdometer = ReadLastTripOdometer(db, vehicleId);
    log.course = ReadCourse(db, {vehicleId, {}, {}, {}, {}, true});
    return log;
}

qint64 ReadFidelityPointsTotal(Database& db)
{
    // SUM over no rows is null and reads as 0.
    return Scalar(db, QStringLiteral("SELECT SUM(body) FROM body")).toLongLong();
}

MainListData BuildMainList(const VehicleLog& log, const MainListRequest& request)
{
    MainListData data;
    const PeriodRows period = periodRows(log.course, request.period);
    const RowRules rules = listFigures(log, request, period, data);
    // The tank check without a tank volume returns the figures and no rows.
    if (data.tankMissing)
        return data;
    data.rows.reserve(period.end - period.begin);
    SharedFigures figures;
    for (size_t i = period.begin; i < period.end; ++i)
        figures.share(data.rows.emplace_back(listRow(log.course, period, i, rules)));
    return data;
}

MainListData LoadMainList(Database& db, const MainListRequest& request)
{
    return BuildMainList(ReadVehicleLog(db, request.vehicleId), request);
}

MainListChange ChangeMainList(VehicleLog& log, int id, const std::optional<CourseRow>& row,
                              const MainListRequest& request)
{
    MainListChange change;
    // The rows that follow the refuelling in the list take their distance from it: the one after
    // its old place and the one after its new place.
    QList<int> touched;
    // Recomputes the period each call because the log changes between calls. It notes the next
    // listed row, whose distance comes from `of`, and returns whether `of` is listed.
    const auto followerOf = [&](int of) {
        const PeriodRows period = periodRows(log.course, request.period);
        const size_t at = indexOf(log.course, of);
        if (at >= period.begin && at < period.end) {
            if (at + 1 < period.end)
                touched << log.course[at + 1].id;
            return true;
        }
        return false;
    };
    // Called before apply to find the old follower and after it to find the new one; both may need
    // new distances.
    const bool listedBefore = followerOf(id);
    log.apply(id, row);
    const bool listedNow = followerOf(id);
    // A refuelling moved from March to April under a March filter is removed, and its old follower
    // is rebuilt.
    if (listedNow)
        touched << id;
    else if (listedBefore)
        change.removed << id;

    const PeriodRows period = periodRows(log.course, request.period);
    // Recomputes the totals and status into change.list; its rows stay empty.
    const RowRules rules = listFigures(log, request, period, change.list);
    for (int touchedId : std::as_const(touched)) {
        const size_t at = indexOf(log.course, touchedId);
        // Each id is looked up again in the changed log, and a row now outside the period is
        // skipped.
        if (at >= period.begin && at < period.end)
            change.rows.push_back(listRow(log.course, period, at, rules));
    }
    return change;
}

QList<int> ReadRefuellingYears(Database& db, int vehicleId)
{
    QList<int> years;
    // One value per year, newest first, as the year filter offers them.
    QSqlQuery query = Exec(
        db,
        QStringLiteral("SELECT DISTINCT EXTRACT(YEAR FROM datum) FROM tankovani WHERE aid=? ORDER BY 1 DESC"),
        {vehicleId});
    while (query.next())
        years.append(query.value(0).toInt());
    return years;
}

// --- the status bar ---------------------------------------------------------------------------

QString CountText(qsizetype n, const QString& singularKey)
{
    return QString::number(n) + QLatin1Char(' ') +
           Preloz(QStringLiteral("Other"), CountWordKey(n, singularKey));
}

StatusTexts MainListStatus(const MainListData& data, MainListMode check, double quickConsumption,
                           int suspiciousDeviation)
{
    const auto other = [](const char* key) {
        return Preloz(QStringLiteral("Other"), QString::fromLatin1(key));
    };
    // The points read the same whether the list has rows or not.
    const QString points =
        other("FidelityPoints") + QStringLiteral(": ") + QString::number(data.fidelityPoints);
    StatusTexts texts;
    // With no rows only the fidelity points and a zero count are shown, whatever the check.
    if (data.count == 0) {
        texts.summary = other("NoRecFound");
        texts.points = points;
        texts.count = CountText(0, QString());
        return texts;
    }
    const QString volumeUnit = Settings::Objem.read();
    const QString currency = Settings::CurrencySymbol();
    // The check modes leave points unset, so panel 1 keeps its earlier text.
    switch (check) {
    case MainListMode::TankVolumeCheck:
        // The tank limit is converted to display units, matching the unit named after it.
        texts.summary = Preloz(QStringLiteral("Dialogs"), QStringLiteral("WrongRefuelingsHighlited")) +
                        QStringLiteral(" ( > ") + FormatGeneral(ShownVolume(data.tankVolume)) +
                        QLatin1Char(' ') + volumeUnit + QStringLiteral(" )");
        texts.count = CountText(data.count, QStringLiteral("1_Item"));
        break;
    case MainListMode::SuspiciousCheck:
        texts.summary = Preloz(QStringLiteral("Dialogs"), QStringLiteral("SuspiciousRecordsHighlited")) +
                        QStringLiteral(" (") + FormatConsumption(quickConsumption) + QLatin1Char(' ') +
                        ConsumptionUnitLabel() + QStringLiteral(" +-") +
                        QString::number(suspiciousDeviation) + QStringLiteral("%)");
        texts.count = CountText(data.count, QStringLiteral("1_Item"));
        break;
    case MainListMode::Normal:
    case MainListMode::Filtered:
        // The average is the vehicle's whole quickConsumption as passed in, while the litres,
        // price and distance are the period's totals.
        texts.summary = other("AverCons") + QStringLiteral(": ") + FormatConsumption(quickConsumption) +
                        QStringLiteral(" | ") + other("Refueled") + QStringLiteral(": ") +
                        FormatVolume(data.litresTotal) + QLatin1Char(' ') + volumeUnit +
                        QStringLiteral(" | ") + other("AverPrice") + QLatin1Char('/') + volumeUnit +
                        QStringLiteral(": ") +
                        FormatPricePerVolume(data.averagePricePerLitre, Settings::DesMistaCenaL.read()) +
                        QLatin1Char(' ') + currency + QStringLiteral(" | ") + other("Distance") +
                        QStringLiteral(": ") + FormatDistance(double(data.distanceTotal)) + QLatin1Char(' ') +
                        Settings::Delka.read() + QStringLiteral(" | ") + other("Total") +
                        QStringLiteral(": ") + FormatNumber(data.priceTotal, 2) + QLatin1Char(' ') + currency;
        texts.points = points;
        texts.count = CountText(data.count, QStringLiteral("1_item"));
        break;
    }
    return texts;
}

} // namespace Refuelling
