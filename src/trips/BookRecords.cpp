/*
 * Reads and changes single records of both books: one record with its customer's and driver's
 * names, the odometer a new trip starts from, the return of a trip, the place lists of the edit
 * dialogs, and the multi-edit of many records with its checks for driver collisions.
 * ApplyMultiEdit runs inside one transaction. For each id it asks FindDriverCollision about the
 * new driver; on a collision it leaves the driver out of that record's change and adds a warning
 * and a log line. It then updates the columns that MultiEditRow builds. The caller writes the
 * collected log lines later through CollisionLogName and WriteCollisionLines.
 */
#include "trips/BookRecords.h"

#include <QIODevice>
#include <QSqlQuery>

#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "output/ExportFiles.h"
#include "trips/TripEdit.h"

namespace Trips
{

namespace
{

// Trips live in jizdy and documents in doklady_jizdy; every query here that depends on the kind
// takes its table from this.
QString tableOf(RecordKind kind)
{
    return kind == RecordKind::Trip ? QStringLiteral("jizdy") : QStringLiteral("doklady_jizdy");
}

QString person(const QVariant& first, const QVariant& last)
{
    // Both values null means the LEFT JOIN found no row, which gives an empty name rather than a
    // lone blank.
    if (first.isNull() && last.isNull())
        return {};
    return first.toString() + QLatin1Char(' ') + last.toString();
}

void addPlace(QStringList& list, const QString& place)
{
    // Blank places are skipped and duplicates dropped, with the first occurrence keeping its
    // place; the comparison is case-sensitive, so "Brno" and "BRNO" both stay.
    if (!place.trimmed().isEmpty() && !list.contains(place))
        list << place;
}

QStringList distinctPlaces(Database& db, const char* column)
{
    QStringList places;
    // DISTINCT works within one column only, and the table is always jizdy, so this serves the
    // trip book alone.
    QSqlQuery q = Exec(db, QStringLiteral("SELECT DISTINCT %1 FROM jizdy").arg(QLatin1String(column)));
    while (q.next())
        addPlace(places, q.value(0).toString());
    return places;
}

// The places of the documents in the order read: each row's from, over and to.
QStringList documentPlaces(Database& db)
{
    QStringList places;
    QSqlQuery q = Exec(db, QStringLiteral("SELECT odkud, pres, kam FROM doklady_jizdy"));
    // Each row adds its from, over and to in turn, so one list in reading order serves all three
    // places of a document.
    while (q.next())
        for (int c = 0; c < 3; ++c)
            addPlace(places, q.value(c).toString());
    return places;
}

QString dateTimeText(const QDateTime& moment)
{
    return DateFormat::FormatDateTime(moment);
}

// A driver's first name and surname, for the collision log; empty for a driver that is gone.
QString driverName(Database& db, int id)
{
    QSqlQuery q = Exec(db, QStringLiteral("SELECT jmeno, prijmeni FROM ridici WHERE id=?"), {id});
    if (q.next())
        return q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    // When no row comes back, throwIfFetchFailed runs before the empty name is returned.
    throwIfFetchFailed(db, q);
    return {};
}

} // namespace

std::optional<BookRecord> ReadRecord(Database& db, RecordKind kind, int id)
{
    const QString table = tableOf(kind);
    // For documents, the second date position holds cislo_dokladu, so column 3 is the arrival of a
    // trip or the evidence number of a document.
    const QString dates = kind == RecordKind::Trip ? QStringLiteral("datum_odjezdu, datum_prijezdu")
                                                   : QStringLiteral("datum_vydeje, cislo_dokladu");
    const QString sql =
        QStringLiteral(
            "SELECT %1.id, aid, %2, tachometr_start, tachometr_cil, odkud, kam, pres, ucel_jizdy, "
            "typ_jizdy, %1.poznamka, kontakty.jmeno, kontakty.prijmeni, kontakty.id, ridici.jmeno, "
            "ridici.prijmeni, ridici.id FROM %1 LEFT JOIN kontakty ON kontakty.id=%1.kid "
            "LEFT JOIN ridici ON ridici.id=%1.rid WHERE %1.id=?")
            .arg(table, dates);
    QSqlQuery q = Exec(db, sql, {id});
    // An id with no row gives no record rather than an empty one.
    if (!q.next())
        return std::nullopt;
    BookRecord r;
    r.id = q.value(0).toInt();
    r.vehicleId = q.value(1).toInt();
    r.departure = q.value(2).toDateTime();
    if (kind == RecordKind::Trip)
        r.arrival = q.value(3).toDateTime();
    else
        r.evidenceNo = q.value(3).toLongLong();
    r.odometerStart = q.value(4).toInt();
    r.odometerEnd = q.value(5).toInt();
    r.from = q.value(6).toString();
    r.to = q.value(7).toString();
    r.over = q.value(8).toString();
    r.purpose = q.value(9).toString();
    // A null typ_jizdy becomes -1, kept apart from the stored 0 and 1.
    r.category = q.value(10).isNull() ? -1 : q.value(10).toInt();
    r.note = q.value(11).toString();
    r.customerName = person(q.value(12), q.value(13));
    // A record without a contact gets a null kontakty.id, which toInt turns into 0; the same holds
    // for the driver below.
    r.customerId = q.value(14).toInt();
    r.driverName = person(q.value(15), q.value(16));
    r.driverId = q.value(17).toInt();
    return r;
}

QString StartOdometerFor(Database& db, int tripId, int vehicleId)
{
    QSqlQuery q = Exec(db, QStringLiteral("SELECT tachometr_cil, aid FROM jizdy WHERE id=?"), {tripId});
    // The odometer is given only when the trip belongs to the same vehicle; another vehicle's
    // trip, or no trip, gives an empty text.
    if (q.next() && q.value(1).toInt() == vehicleId)
        return q.value(0).toString();
    throwIfFetchFailed(db, q);
    return {};
}

BookRecord ReturnTripOf(const BookRecord& source)
{
    BookRecord back = source;
    back.departure = source.arrival;
    // The return keeps the outward duration and distance: a trip from 8:00 to 9:30 and from 1000
    // to 1080 km gives a return from 9:30 to 11:00 and from 1080 to 1160 km.
    back.arrival = source.arrival.addMSecs(source.departure.msecsTo(source.arrival));
    back.odometerStart = source.odometerEnd;
    back.odometerEnd = source.odometerEnd + (source.odometerEnd - source.odometerStart);
    back.from = source.to;
    back.to = source.from;
    return back;
}

PlaceLists ReadPlaceLists(Database& db, RecordKind kind)
{
    if (kind == RecordKind::Document) {
        const QStringList places = documentPlaces(db);
        // Documents offer one list for all three place fields; trips read each column on its own.
        return {places, places, places};
    }
    return {distinctPlaces(db, "odkud"), distinctPlaces(db, "pres"), distinctPlaces(db, "kam")};
}

QStringList ReadAllPlaces(Database& db, RecordKind kind)
{
    if (kind == RecordKind::Document)
        return documentPlaces(db);
    QStringList places;
    // The three columns are merged in the order from, over, to, and duplicates across them are
    // dropped.
    for (const char* column : {"odkud", "pres", "kam"})
        for (const QString& place : distinctPlaces(db, column))
            addPlace(places, place);
    return places;
}

RowValues MultiEditRow(const MultiEditChange& change, bool withDriver)
{
    RowValues row;
    if (change.from)
        row.add(QStringLiteral("odkud"), *change.from);
    if (change.to)
        row.add(QStringLiteral("kam"), *change.to);
    if (change.over)
        row.add(QStringLiteral("pres"), *change.over);
    // Index 0 leaves the category untouched; 1 writes typ_jizdy 0 and 2 writes 1.
    if (change.categoryIndex > 0)
        row.add(QStringLiteral("typ_jizdy"), change.categoryIndex - 1);
    // The driver is written only while withDriver holds, which ApplyMultiEdit clears for a record
    // whose new driver collides.
    if (withDriver && !change.driverId.isUnchanged())
        row.add(QStringLiteral("rid"), NullableId(change.driverId.id()));
    if (!change.customerId.isUnchanged())
        row.add(QStringLiteral("kid"), NullableId(change.customerId.id()));
    if (change.purpose)
        row.add(QStringLiteral("ucel_jizdy"), *change.purpose);
    if (change.note)
        row.add(QStringLiteral("poznamka"), *change.note);
    return row;
}

std::optional<DriverCollision> FindDriverCollision(Database& db, RecordKind kind, int recordId, int driverId)
{
    const QString table = tableOf(kind);
    const bool trip = kind == RecordKind::Trip;
    const QString dates =
        trip ? QStringLiteral("datum_odjezdu, datum_prijezdu") : QStringLiteral("datum_vydeje, NULL");
    QSqlQuery edited =
        Exec(db,
             QStringLiteral("SELECT %2, ridici.jmeno, ridici.prijmeni FROM %1 LEFT JOIN ridici ON "
                            "ridici.id=%1.rid WHERE %1.id=?")
                 .arg(table, dates),
             {recordId});
    if (!edited.next())
        return std::nullopt;
    // A document counts as a one-second window from its issue time, cut to whole seconds, so that
    // the same test can treat both kinds as intervals.
    const QDateTime start = WholeSeconds(edited.value(0).toDateTime());
    const QDateTime end = trip ? edited.value(1).toDateTime() : start.addSecs(1);
    const QString currentDriver = edited.value(2).toString() + QLatin1Char(' ') + edited.value(3).toString();
    // Trips overlap when each departs before the other arrives; documents are issued within the
    // same second.
    const QString when = trip ? QStringLiteral("datum_odjezdu < ? AND datum_prijezdu > ?")
                              : QStringLiteral("datum_vydeje < ? AND datum_vydeje >= ?");
    // FIRST 1 with ORDER BY 1 picks the earliest colliding record of that driver by departure or
    // issue time, and the edited record itself is excluded. For an edited trip from 10:00 to
    // 11:00, a trip from 10:30 to 12:00 collides, while one from 11:00 to 12:00 does not, because
    // its departure is not before 11:00.
    QSqlQuery other =
        Exec(db,
             QStringLiteral("SELECT FIRST 1 %2, odkud, pres, kam, ucel_jizdy, %1.poznamka, auta.nazev "
                            "FROM %1 JOIN auta ON auta.id=%1.aid WHERE rid=? AND %1.id<>? AND ")
                     .arg(table, dates) +
                 when + QStringLiteral(" ORDER BY 1"),
             {driverId, recordId, end, start});
    if (!other.next())
        return std::nullopt;
    DriverCollision c;
    c.currentDriver = currentDriver;
    c.departure = other.value(0).toDateTime();
    if (trip)
        c.arrival = other.value(1).toDateTime();
    c.from = other.value(2).toString();
    c.over = other.value(3).toString();
    c.to = other.value(4).toString();
    c.purpose = other.value(5).toString();
    c.note = other.value(6).toString();
    c.vehicle = other.value(7).toString();
    return c;
}

QString CollisionWarning(RecordKind kind, const DriverCollision& c)
{
    QStringList args{c.vehicle, dateTimeText(c.departure)};
    if (kind == RecordKind::Trip)
        args << dateTimeText(c.arrival);
    // via is the 1-based position that the from argument takes: 4 for a trip (after vehicle,
    // departure and arrival) and 3 for a document.
    const qsizetype via = args.size() + 1;
    args << c.from << c.over << c.to << c.purpose << c.note;
    const QString key = kind == RecordKind::Trip ? QStringLiteral("dlgRBEDriverCollision")
                                                 : QStringLiteral("dlgREEDriverCollision");
    return RouteMessage(key, std::move(args), via).text() + QStringLiteral("\n\n") +
           Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgRBEDriverWontChangeOtherDataChanged"));
}

QString CollisionLogLine(RecordKind kind, const DriverCollision& c, const QString& newDriver)
{
    // Trips log their departure and arrival; documents log only their issue time.
    const QString when = kind == RecordKind::Trip
                             ? dateTimeText(c.departure) + QStringLiteral(" - ") + dateTimeText(c.arrival)
                             : dateTimeText(c.departure);
    return Preloz(QStringLiteral("Other"), QStringLiteral("IntendedChange")) + QStringLiteral(": ") +
           c.currentDriver + QStringLiteral(" -> ") + newDriver + QStringLiteral(", ") +
           Preloz(QStringLiteral("Other"), QStringLiteral("ColVehicle")) + QStringLiteral(": ") + c.vehicle +
           QStringLiteral(", ") + when + QStringLiteral(", ") + c.from + QStringLiteral(" - ") + c.over +
           QStringLiteral(" - ") + c.to + QStringLiteral("  (") + c.purpose + QStringLiteral(" / ") + c.note +
           QLatin1Char(')');
}

MultiEditResult ApplyMultiEdit(Database& db, RecordKind kind, const QList<int>& ids,
                               const MultiEditChange& change, const LongOperation::RowProgress& progress)
{
    // Every update shares this transaction, and commit comes only after the last id.
    Transaction tx(db);
    MultiEditResult result;
    const std::optional<int> newDriver = change.driverId.id();
    // The new driver's name is read once for all log lines, and stays empty when the change sets
    // no driver id.
    const QString newDriverName = newDriver ? driverName(db, *newDriver) : QString();
    for (qsizetype done = 0; done < ids.size(); ++done) {
        if (progress)
            progress(done, ids.size());
        const int id = ids.at(done);
        // A collision takes away only this record's driver change; its other fields are still
        // written.
        bool withDriver = !change.driverId.isUnchanged();
        if (newDriver)
            if (const std::optional<DriverCollision> collision =
                    FindDriverCollision(db, kind, id, *newDriver)) {
                withDriver = false;
                result.warnings << CollisionWarning(kind, *collision);
                result.log << CollisionLogLine(kind, *collision, newDriverName);
            }
        const RowValues row = MultiEditRow(change, withDriver);
        // A record with nothing left to write, such as a change of only a colliding driver, runs
        // no statement and is not counted.
        if (row.isEmpty())
            continue;
        row.update(db, tableOf(kind), {id});
        ++result.statements;
    }
    tx.commit();
    return result;
}

ExportName CollisionLogName()
{
    ExportName name;
    // Only the title and the extension are set here, so the name carries no vehicle.
    name.title = Preloz(QStringLiteral("Other"), QStringLiteral("CollidingDriversLog"));
    name.extension = QStringLiteral("txt");
    return name;
}

void WriteCollisionLines(QIODevice& file, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    file.write(bytes);
}

} // namespace Trips
