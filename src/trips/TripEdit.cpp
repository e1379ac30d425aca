/*
 * Checks and writes trips in the jizdy table, and builds the dialog messages that the trip and
 * trip-document editors show. CheckTrip first runs plain checks on the readings and dates. It then
 * reads the vehicle's last odometer change and passes that date as the lower bound to the database
 * checks in the anonymous helpers: odometer overlap, odometer against date order, driver collision
 * and the refuelling log. Shift skips every database check but the driver's. A TripMessage holds
 * only a key and arguments and is looked up in section Dialogs when text() is called. RouteMessage
 * picks key variants for blank via places and notes, and WriteRecordRow binds the columns shared
 * by trips and trip documents before it inserts or updates.
 */
#include "trips/TripEdit.h"

#include <utility>

#include <QSqlQuery>

#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "refuelling/MainList.h"

namespace Trips
{

namespace
{

// The date the checks take for "no odometer replacement": day 0 of the stored dates.
const QDate kNoChange(1899, 12, 30);
// Returned by refuellingDate when no refuelling lies at or below a reading; checkRefuellings
// compares with it by equality to tell that open side.
const QDate kNoEarlierRefuelling(1900, 1, 1);

TripMessage message(const char* key, QStringList args = {})
{
    // Keys are plain ASCII literals, so reading them as Latin-1 keeps them unchanged.
    return {QString::fromLatin1(key), std::move(args)};
}

QString text(const QVariant& value)
{
    return value.toString();
}

QString dateTimeText(const QVariant& value)
{
    return DateFormat::FormatDateTime(value.toDateTime());
}

// Another trip of the vehicle, from the replacement on, whose odometer range the new one enters
// or contains; touching readings are no overlap.
std::optional<TripMessage> checkOverlap(Database& db, const TripEntry& e, const CheckOptions& o,
                                        const QDate& change)
{
    // The same rule as for documents: a stored 100–200 is hit by a start in 100–199, an end in
    // 101–200, or a range enclosing it; 200–260 only touches and passes.
    QString sql = QStringLiteral(
        "SELECT FIRST 1 odkud, pres, kam, ucel_jizdy, tachometr_start, tachometr_cil, poznamka FROM jizdy "
        "WHERE aid=? AND datum_odjezdu >= ? AND ((CAST(? AS INTEGER) BETWEEN tachometr_start AND "
        "tachometr_cil-1 "
        "OR CAST(? AS INTEGER) BETWEEN tachometr_start+1 AND tachometr_cil) "
        "OR (CAST(? AS INTEGER) < tachometr_start AND CAST(? AS INTEGER) > tachometr_cil))");
    QVariantList values{e.vehicleId,     QDateTime(change, QTime(0, 0)),
                        e.odometerStart, e.odometerEnd,
                        e.odometerStart, e.odometerEnd};
    // The id placeholder is last in the SQL, so its value must be appended last.
    if (o.editing) {
        sql += QStringLiteral(" AND id<>?");
        values << e.id;
    }
    QSqlQuery q = Exec(db, sql, values);
    if (!q.next())
        return std::nullopt;
    QStringList args;
    for (int c = 0; c < 7; ++c)
        args << text(q.value(c));
    return OdometerOverlapMessage(std::move(args));
}

// The odometer against the trips before the departure day and after the arrival day.
std::optional<TripMessage> checkDateOrder(Database& db, const TripEntry& e, const CheckOptions& o,
                                          const QDate& change)
{
    // One clause serves both queries, and each value list gets the id appended at its end.
    const QString own = o.editing ? QStringLiteral(" AND id<>?") : QString();
    QVariantList prevValues{e.vehicleId, e.departure.date(), change};
    QVariantList nextValues{e.vehicleId, e.arrival.date(), change};
    if (o.editing) {
        prevValues << e.id;
        nextValues << e.id;
    }
    // The end reading of the latest trip that departed on a day before this departure's day, and
    // not before the change date.
    const QVariant prev =
        Scalar(db,
               QStringLiteral("SELECT FIRST 1 tachometr_cil FROM jizdy WHERE aid=? AND "
                              "CAST(datum_odjezdu AS DATE) < ? AND CAST(datum_odjezdu AS DATE) >= ?") +
                   own + QStringLiteral(" ORDER BY datum_odjezdu DESC"),
               prevValues);
    // The start reading of the earliest-arriving trip whose arrival day is after this arrival's
    // day. Days rather than moments are compared, so trips on the same days bound nothing here.
    const QVariant next =
        Scalar(db,
               QStringLiteral("SELECT FIRST 1 tachometr_start FROM jizdy WHERE aid=? AND "
                              "CAST(datum_prijezdu AS DATE) > ? AND CAST(datum_odjezdu AS DATE) >= ?") +
                   own + QStringLiteral(" ORDER BY datum_prijezdu"),
               nextValues);
    // Only the trips there are bound the readings, and only they are named.
    const bool belowPrevious = prev.isValid() && e.odometerStart < prev.toInt();
    // Example: with prev 1000 and next 1500, a trip 1100–1400 passes, while 900–1400 fails and
    // names both readings.
    const bool aboveNext = next.isValid() && e.odometerEnd > next.toInt();
    if (!belowPrevious && !aboveNext)
        return std::nullopt;
    // Getting here with no next trip means belowPrevious held, so prev is valid; the same holds
    // the other way for the next line.
    if (!next.isValid())
        return message("dlgRBEOdoDateCollisionDetailedNoNext", {QString::number(prev.toInt())});
    if (!prev.isValid())
        return message("dlgRBEOdoDateCollisionDetailedNoPrevious", {QString::number(next.toInt())});
    return message("dlgRBEOdoDateCollisionDetailed",
                   {QString::number(prev.toInt()), QString::number(next.toInt())});
}

// The driver's trips in any vehicle that overlap this one; a trip that ends when this one
// departs (or departs when it arrives) leaves the driver free, so return trips can be saved.
std::optional<TripMessage> checkDriver(Database& db, const TripEntry& e, const CheckOptions& o)
{
    if (!e.driverId)
        return std::nullopt;
    // The comparisons are strict: a stored trip 8:00–10:00 collides with a new 9:00–11:00, but not
    // with 10:00–12:00, since its arrival is not after the new departure.
    QString sql = QStringLiteral(
        "SELECT FIRST 1 auta.nazev, datum_odjezdu, datum_prijezdu, odkud, pres, kam, ucel_jizdy, "
        "jizdy.poznamka "
        "FROM jizdy JOIN auta ON auta.id=jizdy.aid WHERE rid=? AND datum_odjezdu < ? AND datum_prijezdu > ?");
    // Arrival binds to "datum_odjezdu < ?" and departure to "datum_prijezdu > ?", in placeholder
    // order.
    QVariantList values{*e.driverId, e.arrival, e.departure};
    if (o.editing) {
        sql += QStringLiteral(" AND jizdy.id<>?");
        values << e.id;
    }
    QSqlQuery q = Exec(db, sql + QStringLiteral(" ORDER BY datum_odjezdu"), values);
    if (!q.next())
        return std::nullopt;
    // Index 4 is pres, after the vehicle name, the two times and odkud; the note is the last
    // argument.
    return RouteMessage(QStringLiteral("dlgRBEDriverCollision"),
                        {text(q.value(0)), dateTimeText(q.value(1)), dateTimeText(q.value(2)),
                         text(q.value(3)), text(q.value(4)), text(q.value(5)), text(q.value(6)),
                         text(q.value(7))},
                        4);
}

// Returns the date of the refuelling of the vehicle, on or after the change date, whose reading
// meets `comparison` against `odometer`. With latest it takes the last one by date, then reading;
// otherwise the first one. It returns `none` when there is none. The comparison text is pasted
// into the SQL, and the callers pass only the literals "<=" and ">=".
QDate refuellingDate(Database& db, int vehicleId, const char* comparison, int odometer, bool latest,
                     const QDate& change, const QDate& none)
{
    const QString order = latest ? QStringLiteral(" ORDER BY datum DESC, tachometr DESC")
                                 : QStringLiteral(" ORDER BY datum, tachometr");
    const QVariant date =
        Scalar(db,
               QStringLiteral("SELECT FIRST 1 datum FROM tankovani WHERE aid=? AND tachometr %1 ? "
                              "AND datum >= ?")
                       .arg(QLatin1String(comparison)) +
                   order,
               {vehicleId, odometer, change});
    return date.isValid() ? date.toDate() : none;
}

// Departure and arrival between the refuellings around their odometer readings.
std::optional<TripMessage> checkRefuellings(Database& db, const TripEntry& e, const CheckOptions& o,
                                            const QDate& change)
{
    // a and b bracket the departure: the last refuelling at or below the start reading and the
    // first at or above it. c and d do the same for the end reading and the arrival.
    const QDate a =
        refuellingDate(db, e.vehicleId, "<=", e.odometerStart, true, change, kNoEarlierRefuelling);
    const QDate b = refuellingDate(db, e.vehicleId, ">=", e.odometerStart, false, change, o.today);
    const QDate c = refuellingDate(db, e.vehicleId, "<=", e.odometerEnd, true, change, kNoEarlierRefuelling);
    const QDate d = refuellingDate(db, e.vehicleId, ">=", e.odometerEnd, false, change, o.today);
    const QDate departure = e.departure.date();
    const QDate arrival = e.arrival.date();
    // Example: refuellings at 1000 on day 1 and at 1500 on day 10 mean a trip 1100–1400 must
    // depart and arrive from day 1 to day 10, inclusive.
    if (a <= departure && departure <= b && c <= arrival && arrival <= d)
        return std::nullopt;
    // No refuelling at or below a reading leaves that side open, and it is left out; the end's
    // reading is above the start's, so an earlier one for the departure is one for the arrival
    // too. Without a later refuelling the bound is today, which does bind, so it is named.
    const QString departureLatest = DateFormat::FormatShortDate(b);
    const QString arrivalLatest = DateFormat::FormatShortDate(d);
    // Neither reading has a refuelling at or below it, so only the two latest dates are named.
    if (c == kNoEarlierRefuelling)
        return message("dlgRBECollisionRefuelingLogDetailedNoEarlier", {departureLatest, arrivalLatest});
    if (a == kNoEarlierRefuelling)
        return message("dlgRBECollisionRefuelingLogDetailedNoEarlierDeparture",
                       {departureLatest, DateFormat::FormatShortDate(c), arrivalLatest});
    return message("dlgRBECollisionRefuelingLogDetailed", {DateFormat::FormatShortDate(a), departureLatest,
                                                           DateFormat::FormatShortDate(c), arrivalLatest});
}

} // namespace

QString TripEditCaption(EditMode mode)
{
    // Looked up on each call, so the caption follows the language loaded at that moment; Copy and
    // ReturnTrip add a bracketed word to the new-trip caption.
    const QString newTrip = Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgRBNewTrip"));
    switch (mode) {
    case EditMode::New:
        return newTrip;
    case EditMode::Copy:
        return newTrip + QStringLiteral(" (") + Preloz(QStringLiteral("Other"), QStringLiteral("ACopy")) +
               QLatin1Char(')');
    case EditMode::ReturnTrip:
        return newTrip + QStringLiteral(" (") +
               Preloz(QStringLiteral("Other"), QStringLiteral("ReturnTrip")) + QLatin1Char(')');
    case EditMode::Edit:
        return Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgRBEditTrip"));
    case EditMode::MultiEdit:
        return Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgRBEditTrips"));
    }
    // Reached only for a value that is none of the five enumerators.
    return newTrip;
}

QString TripMessage::text() const
{
    // The placeholders are filled from args after the lookup, so the key variant chosen by
    // RouteMessage decides how many arguments the text expects.
    return FillPlaceholders(Preloz(QStringLiteral("Dialogs"), key), args);
}

// Example: args [name, time, from, "", to, purpose, ""] with via 3 drop the note, then the blank
// via place, giving the key plus "NoVia" and "NoNote" and the args [name, time, from, to,
// purpose].
TripMessage RouteMessage(const QString& key, QStringList args, qsizetype via)
{
    QString told = key;
    // The note is the last part: it goes first, so the via place keeps its index.
    const bool noNote = !args.isEmpty() && args.last().trimmed().isEmpty();
    if (noNote)
        args.removeLast();
    // A via index past the end leaves the key as it is; text of only spaces counts as blank.
    if (via < args.size() && args.at(via).trimmed().isEmpty()) {
        args.removeAt(via);
        told += QStringLiteral("NoVia");
    }
    if (noNote)
        told += QStringLiteral("NoNote");
    return {told, std::move(args)};
}

TripMessage OdometerOverlapMessage(QStringList columns)
{
    return RouteMessage(QStringLiteral("dlgRBEOdometerRangeCollision"), std::move(columns), 1);
}

QVariant NullableId(const std::optional<int>& id)
{
    // An int-typed QVariant with no value, which Qt SQL binds as NULL.
    return id ? QVariant(*id) : QVariant(QMetaType::fromType<int>());
}

QDateTime WholeSeconds(const QDateTime& moment)
{
    QDateTime cut = moment;
    // Rebuilding the time from hour, minute and second drops the milliseconds and keeps the date.
    cut.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
    return cut;
}

std::optional<TripMessage> CheckTrip(Database& db, const TripEntry& e, const CheckOptions& o)
{
    // Zero is what blank reading fields became, so it is refused before the readings are compared.
    if (e.odometerStart == 0 || e.odometerEnd == 0)
        return message("dlgRBEStartingEndingOdometer");
    if (e.odometerEnd == e.odometerStart)
        return message("dlgRBESameOdometers");
    if (e.odometerEnd < e.odometerStart)
        return message("dlgRBEHigherStartingOdometer");
    // The replacement of the trip's own vehicle, whatever vehicle the main window shows.
    const Refuelling::OdometerChange replacement = Refuelling::ReadLastOdometerChange(db, e.vehicleId);
    const QDate change = replacement.date.isValid() ? replacement.date : kNoChange;
    // Without shift, a trip may not depart before the last change or start below its new reading;
    // for example, a change to 500 refuses a trip that starts at 480.
    if (!o.shift && (change > e.departure.date() || e.odometerStart < replacement.newReading))
        return message("dlgRBEDataErrorOdoExchange",
                       {QString::number(replacement.newReading), DateFormat::FormatShortDate(change)});
    // Full moments are compared, so a trip may arrive on the day it departed, as long as the time
    // is later.
    if (e.departure > e.arrival)
        return message("dlgRBEIncorrectDates");
    if (e.departure == e.arrival)
        return message("dlgRBESameDates");
    // The first failing check is the one shown, so overlap is reported before date order when both
    // fail.
    if (!o.shift) {
        if (auto failure = checkOverlap(db, e, o, change))
            return failure;
        if (auto failure = checkDateOrder(db, e, o, change))
            return failure;
    }
    // The driver check runs even with shift, so a driver is never booked twice in overlapping
    // times.
    if (auto failure = checkDriver(db, e, o))
        return failure;
    if (!o.shift)
        return checkRefuellings(db, e, o, change);
    return std::nullopt;
}

int WriteRecordRow(Database& db, const QString& table, const RecordEntry& e, RowValues row, bool editing)
{
    // Added to `row` after the record's own columns; a missing driver or customer is bound as NULL
    // through NullableId.
    const std::pair<const char*, QVariant> shared[] = {{"aid", e.vehicleId},
                                                       {"rid", NullableId(e.driverId)},
                                                       {"kid", NullableId(e.customerId)},
                                                       {"tachometr_start", e.odometerStart},
                                                       {"tachometr_cil", e.odometerEnd},
                                                       {"odkud", e.from},
                                                       {"kam", e.to},
                                                       {"pres", e.over},
                                                       {"ucel_jizdy", e.purpose},
                                                       {"typ_jizdy", e.category},
                                                       {"poznamka", e.note}};
    for (const auto& [column, value] : shared)
        row.add(QLatin1String(column), value);
    // An insert returns the new id; an update keys on e.id and returns that id unchanged.
    if (!editing)
        return row.insert(db, table);
    row.update(db, table, {e.id});
    return e.id;
}

// Trips add only their departure and arrival to the shared columns.
int WriteTrip(Database& db, const TripEntry& e, bool editing)
{
    RowValues own;
    own.add(QStringLiteral("datum_odjezdu"), e.departure);
    own.add(QStringLiteral("datum_prijezdu"), e.arrival);
    return WriteRecordRow(db, QStringLiteral("jizdy"), e, std::move(own), editing);
}

} // namespace Trips
