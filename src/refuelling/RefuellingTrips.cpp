/*
 * Finds the trips driven on one refuelling's fuel and turns them into the texts of the floating
 * trip list. ReadTripRange reads the refuelling's date and odometer, looks up the vehicle's next
 * refuelling, and builds a TripRange whose endIncluded flag ReadTrips turns into "<=" or "<" in
 * its query. TripColumns and TripRowTexts are paired by position: eleven captions and eleven texts
 * in the same order, so a column added to one needs its text added to the other at the same place.
 */
#include "refuelling/RefuellingTrips.h"

#include <QSqlQuery>

#include "core/DateFormat.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "store/RowValues.h"

namespace Refuelling
{

std::optional<TripRange> ReadTripRange(Database& db, int vehicleId, int refuellingId, const QDate& today)
{
    QSqlQuery focused =
        Exec(db, QStringLiteral("SELECT datum, tachometr FROM tankovani WHERE id = ? AND aid = ?"),
             {refuellingId, vehicleId});
    // A refuelling id that is not the vehicle's gives no row, hence no range.
    if (!focused.next())
        return std::nullopt;
    const QDate date = focused.value(0).toDate();
    const QVariant odometer = focused.value(1);
    // Refuellings of one day follow each other by their odometer, so the next one is not
    // mistaken for the refuelling itself.
    const QVariant next =
        Scalar(db,
               QStringLiteral("SELECT FIRST 1 datum FROM tankovani WHERE aid = ? AND "
                              "(datum > ? OR (datum = ? AND (tachometr > ? OR "
                              "(tachometr = ? AND id > ?)))) ORDER BY datum, tachometr, id"),
               {vehicleId, date, date, odometer, odometer, refuellingId});
    TripRange range;
    range.start = QDateTime(date, QTime(0, 0));
    // Both an invalid and a null result count as no later refuelling.
    if (next.isValid() && !next.isNull()) {
        // Refuelling on 3 March, next on 10 March: trips from 3 March 00:00 up to and including 10
        // March 00:00, so a trip departing 10 March 08:00 counts only if it arrived within the
        // range.
        range.end = QDateTime(next.toDate(), QTime(0, 0));
        range.endIncluded = true;
    } else {
        // The last refuelling's trips run to the end of today, today's included.
        range.end = QDateTime(today.addDays(1), QTime(0, 0));
        range.endIncluded = false;
    }
    return range;
}

QList<RefuellingTrip> ReadTrips(Database& db, int vehicleId, const TripRange& range)
{
    // QString::arg fills both %1 markers with this one operator, so departure and arrival are cut
    // off alike.
    const QString upTo = range.endIncluded ? QStringLiteral("<=") : QStringLiteral("<");
    const QString sql =
        QStringLiteral(
            "SELECT jizdy.id, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil, odkud, "
            "kam, pres, ucel_jizdy, typ_jizdy, jizdy.poznamka, kontakty.jmeno, kontakty.prijmeni, "
            "ridici.jmeno, ridici.prijmeni FROM jizdy "
            "LEFT JOIN kontakty ON kontakty.id = jizdy.kid LEFT JOIN ridici ON ridici.id = jizdy.rid "
            "WHERE jizdy.aid = ? AND ((datum_odjezdu >= ? AND datum_odjezdu %1 ?) OR "
            "(datum_prijezdu >= ? AND datum_prijezdu %1 ?)) "
            "ORDER BY datum_odjezdu, tachometr_start DESC")
            .arg(upTo);
    // Bound in the order of the placeholders: vehicle, then start and end for the departure, then
    // start and end for the arrival.
    QSqlQuery query = Exec(db, sql, {vehicleId, range.start, range.end, range.start, range.end});
    // Joins the name column at `first` with the column after it: 11 and 12 for the customer, 13
    // and 14 for the driver.
    const auto name = [&query](int first) {
        return ColumnText(query.value(first)) + QLatin1Char(' ') + ColumnText(query.value(first + 1));
    };
    QList<RefuellingTrip> trips;
    while (query.next()) {
        RefuellingTrip trip;
        trip.id = query.value(0).toInt();
        trip.departure = query.value(1).toDateTime();
        trip.arrival = query.value(2).toDateTime();
        trip.start = query.value(3);
        trip.end = query.value(4);
        trip.from = ColumnText(query.value(5));
        trip.to = ColumnText(query.value(6));
        trip.via = ColumnText(query.value(7));
        trip.purpose = ColumnText(query.value(8));
        // Kept as a variant so that a null typ_jizdy stays apart from 0.
        trip.type = query.value(9);
        trip.note = ColumnText(query.value(10));
        trip.customer = name(11);
        trip.driver = name(13);
        trips << trip;
    }
    return trips;
}

QList<TripColumn> TripColumns()
{
    const auto other = [](const char* key) { return Preloz(QStringLiteral("Other"), QLatin1String(key)); };
    // The captions' order is the order of TripRowTexts; only the distance caption carries a unit,
    // read from the settings on each call.
    return {{other("ColDepDate"), 150},
            {other("ColArrDate"), 150},
            {other("ColFrom"), 150},
            {other("ColTo"), 150},
            {other("ColOver"), 150},
            {other("ColDriver"), 100},
            {other("ColCustomer"), 100},
            {other("ColPurpose"), 150},
            {other("ColTripCtg"), 250},
            {other("ColNote"), 200},
            {CaptionWithUnit(other("ColDistance"), Settings::Delka.read()), 65}};
}

QString TripTimeText(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    // Exactly 00:00:00 is shown as the date alone, so 3 March 00:00 reads as a short date, while
    // 00:00:01 keeps its time.
    if (time.time() == QTime(0, 0))
        return DateFormat::FormatShortDate(time.date());
    return DateFormat::FormatDateTime(time);
}

QStringList TripRowTexts(const RefuellingTrip& trip)
{
    QString type;
    // Null, and any value other than 0 and 1, leaves the type text empty.
    if (!trip.type.isNull()) {
        if (trip.type.toInt() == 0)
            type = Preloz(QStringLiteral("Other"), QStringLiteral("PrivateTrip"));
        else if (trip.type.toInt() == 1)
            type = Preloz(QStringLiteral("Other"), QStringLiteral("BusinessTrip"));
    }
    // A trip without both readings has no distance to show.
    const QString distance = trip.start.isNull() || trip.end.isNull()
                                 ? QString()
                                 : QString::number(trip.end.toLongLong() - trip.start.toLongLong());
    // One text per caption of TripColumns, in the same order.
    return {TripTimeText(trip.departure),
            TripTimeText(trip.arrival),
            trip.from,
            trip.to,
            trip.via,
            trip.driver,
            trip.customer,
            trip.purpose,
            type,
            trip.note,
            distance};
}

} // namespace Refuelling
