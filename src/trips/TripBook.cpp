#include "trips/TripBook.h"

#include <QSqlQuery>

#include "core/Settings.h"
#include "core/TextAid.h"
#include "store/MainWindowData.h"
#include "trips/BookFilter.h"

namespace Trips
{

namespace
{

const QString kTripSelect = QStringLiteral(
    "SELECT jizdy.id, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil, odkud, kam, pres, "
    "ucel_jizdy, typ_jizdy, jizdy.poznamka, kontakty.jmeno, kontakty.prijmeni, ridici.jmeno, "
    "ridici.prijmeni, auta.nazev FROM jizdy LEFT JOIN kontakty ON kontakty.id=jizdy.kid "
    "LEFT JOIN ridici ON ridici.id=jizdy.rid LEFT JOIN auta ON auta.id=jizdy.aid");

const QString kDocumentSelect = QStringLiteral(
    "SELECT doklady_jizdy.id, datum_vydeje, cislo_dokladu, tachometr_start, tachometr_cil, odkud, kam, pres, "
    "ucel_jizdy, typ_jizdy, doklady_jizdy.poznamka, kontakty.jmeno, kontakty.prijmeni, ridici.jmeno, "
    "ridici.prijmeni, auta.nazev FROM doklady_jizdy LEFT JOIN kontakty ON kontakty.id=doklady_jizdy.kid "
    "LEFT JOIN ridici ON ridici.id=doklady_jizdy.rid LEFT JOIN auta ON auta.id=doklady_jizdy.aid");

// The condition on the vehicle, "" for all vehicles; its value goes to `values`.
QString vehicleCondition(int vehicleId, const QString& column, QVariantList& values)
{
    if (vehicleId < 0)
        return {};
    values << vehicleId;
    return column + QStringLiteral("=?");
}

QString where(const QStringList& conditions)
{
    QStringList parts;
    for (const QString& c : conditions)
        if (!c.isEmpty())
            parts << c;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// Trips, or documents with their number where a trip has its arrival.
QList<TJizda> readTrips(Database& db, const QString& sql, const QVariantList& values,
                        RecordKind kind = RecordKind::Trip)
{
    const QString privateTrip = Preloz(QStringLiteral("Other"), QStringLiteral("PrivateTrip"));
    const QString businessTrip = Preloz(QStringLiteral("Other"), QStringLiteral("BusinessTrip"));
    const QString blank = QStringLiteral(" ");
    QSqlQuery q = Exec(db, sql, values);
    QList<TJizda> rows;
    while (q.next()) {
        TJizda r;
        r.Index = q.value(0).toInt();
        r.Odjezd = q.value(1).toDateTime();
        if (kind == RecordKind::Trip)
            r.Prijezd = q.value(2).toDateTime();
        else
            r.Doklad = q.value(2).toLongLong();
        r.TachoStart = q.value(3).toInt();
        r.TachoCil = q.value(4).toInt();
        r.Odkud = q.value(5).toString();
        r.Kam = q.value(6).toString();
        r.Pres = q.value(7).toString();
        r.Ucel = q.value(8).toString();
        const QVariant type = q.value(9);
        if (!type.isNull() && type.toInt() == 0)
            r.Typ = privateTrip;
        else if (!type.isNull() && type.toInt() == 1)
            r.Typ = businessTrip;
        r.Poznamka = q.value(10).toString();
        r.Kontakt = q.value(11).toString() + blank + q.value(12).toString();
        r.Ridic = q.value(13).toString() + blank + q.value(14).toString();
        r.Vozidlo = q.value(15).toString();
        rows.append(std::move(r));
    }
    return rows;
}

// The time span of a year, or of one of its months.
QVariantList span(int year, int month = 0)
{
    const QDate from(year, month ? month : 1, 1);
    const QDate to = month ? from.addMonths(1) : from.addYears(1);
    return {QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0))};
}

} // namespace

const QString& RecordSelect(RecordKind kind)
{
    return kind == RecordKind::Trip ? kTripSelect : kDocumentSelect;
}

QList<TJizda> ReadRecords(Database& db, const BoundStatement& statement, RecordKind kind)
{
    return readTrips(db, statement.sql, statement.values, kind);
}

const BookKind& TripKind()
{
    static const BookKind kind{QStringLiteral("jizdy"),
                               QStringLiteral("datum_odjezdu"),
                               QStringLiteral("tachometr_cil DESC"),
                               true,
                               QStringLiteral("SloupceJizdy"),
                               QStringLiteral("SloupceJizdyStrom"),
                               RecordKind::Trip};
    return kind;
}

const BookKind& DocumentKind()
{
    static const BookKind kind{QStringLiteral("doklady_jizdy"),
                               QStringLiteral("datum_vydeje"),
                               QStringLiteral("tachometr_cil DESC"),
                               false,
                               QString(),
                               QStringLiteral("SloupceDokladyJizdyStrom"),
                               RecordKind::Document};
    return kind;
}

QList<BookVehicle> ReadBookVehicles(Database& db)
{
    QList<BookVehicle> vehicles{{-1, Preloz(QStringLiteral("Other"), QStringLiteral("All_Vse"))}};
    const bool plates = Settings::SPZvSeznamuVozidel.read();
    for (const VehicleListEntry& vehicle : ReadVehicleList(db))
        vehicles.append({vehicle.id, vehicle.text(plates)});
    return vehicles;
}

BoundStatement ListStatement(int vehicleId)
{
    BoundStatement s;
    s.sql = kTripSelect + where({vehicleCondition(vehicleId, QStringLiteral("aid"), s.values)}) +
            QStringLiteral(" ORDER BY datum_odjezdu DESC");
    return s;
}

BoundStatement YearsStatement(const BookKind& kind, int vehicleId)
{
    BoundStatement s;
    const QString year = QStringLiteral("EXTRACT(YEAR FROM %1)").arg(kind.dateColumn);
    s.sql = QStringLiteral("SELECT %1, COUNT(id) FROM %2").arg(year, kind.table) +
            where({vehicleCondition(vehicleId, QStringLiteral("aid"), s.values),
                   kind.dateColumn + QStringLiteral(" IS NOT NULL")}) +
            QStringLiteral(" GROUP BY %1 ORDER BY 1 DESC").arg(year);
    return s;
}

BoundStatement MonthsStatement(const BookKind& kind, int vehicleId, int year)
{
    BoundStatement s{{}, span(year)};
    const QString month = QStringLiteral("EXTRACT(MONTH FROM %1)").arg(kind.dateColumn);
    s.sql = QStringLiteral("SELECT %1, COUNT(id) FROM %2").arg(month, kind.table) +
            where({kind.dateColumn + QStringLiteral(" >= ? AND ") + kind.dateColumn + QStringLiteral(" < ?"),
                   vehicleCondition(vehicleId, QStringLiteral("aid"), s.values)}) +
            QStringLiteral(" GROUP BY %1 ORDER BY 1 %2").arg(month, kind.monthsDescending ? "DESC" : "ASC");
    return s;
}

BoundStatement MonthTripsStatement(int vehicleId, int year, int month)
{
    BoundStatement s{{}, span(year, month)};
    s.sql = kTripSelect +
            where({QStringLiteral("datum_odjezdu >= ? AND datum_odjezdu < ?"),
                   vehicleCondition(vehicleId, QStringLiteral("aid"), s.values)}) +
            QStringLiteral(" ORDER BY ") + TripKind().monthRowsOrder;
    return s;
}

QList<TJizda> ReadListRows(Database& db, int vehicleId)
{
    const BoundStatement s = ListStatement(vehicleId);
    return readTrips(db, s.sql, s.values);
}

// A year's or month's rows with their counts.
static QList<TJizda> readGroups(Database& db, const BoundStatement& s, TJizda::Kind kind, int year)
{
    QSqlQuery q = Exec(db, s.sql, s.values);
    QList<TJizda> rows;
    while (q.next()) {
        TJizda r;
        r.kind = kind;
        if (kind == TJizda::Kind::Year) {
            r.Rok = q.value(0).toInt();
        } else {
            r.Rok = year;
            r.Mesic = q.value(0).toInt();
        }
        r.Polozek = q.value(1).toInt();
        rows.append(r);
    }
    return rows;
}

QList<TJizda> ReadYearRows(Database& db, const BookKind& kind, int vehicleId)
{
    return readGroups(db, YearsStatement(kind, vehicleId), TJizda::Kind::Year, 0);
}

QList<TJizda> ReadMonthRows(Database& db, const BookKind& kind, int vehicleId, int year)
{
    return readGroups(db, MonthsStatement(kind, vehicleId, year), TJizda::Kind::Month, year);
}

QList<TJizda> ReadMonthTrips(Database& db, int vehicleId, int year, int month)
{
    const BoundStatement s = MonthTripsStatement(vehicleId, year, month);
    return readTrips(db, s.sql, s.values);
}

BoundStatement TreeTripsStatement(int vehicleId)
{
    return SelectionStatement(TripKind(), vehicleId, {}, BookPage::Tree);
}

QList<TJizda> ReadTreeTrips(Database& db, int vehicleId)
{
    const BoundStatement s = TreeTripsStatement(vehicleId);
    return readTrips(db, s.sql, s.values);
}

void DeleteTrip(Database& db, int tripId)
{
    Exec(db, QStringLiteral("DELETE FROM jizdy WHERE id=?"), {tripId});
}

int CountVehicles(Database& db)
{
    return Scalar(db, QStringLiteral("SELECT COUNT(id) FROM auta")).toInt();
}

BoundStatement DocumentListStatement(int vehicleId)
{
    BoundStatement s;
    s.sql = kDocumentSelect + where({vehicleCondition(vehicleId, QStringLiteral("aid"), s.values)});
    return s;
}

QList<TDokladJizdy> ReadDocumentListRows(Database& db, int vehicleId)
{
    const BoundStatement s = DocumentListStatement(vehicleId);
    return readTrips(db, s.sql, s.values, RecordKind::Document);
}

QList<TDokladJizdy> ReadMonthDocuments(Database& db, int vehicleId, int year, int month)
{
    BoundStatement s{{}, span(year, month)};
    s.sql = kDocumentSelect +
            where({QStringLiteral("datum_vydeje >= ? AND datum_vydeje < ?"),
                   vehicleCondition(vehicleId, QStringLiteral("aid"), s.values)}) +
            QStringLiteral(" ORDER BY ") + DocumentKind().monthRowsOrder;
    return readTrips(db, s.sql, s.values, RecordKind::Document);
}

BoundStatement TreeDocumentsStatement(int vehicleId)
{
    return SelectionStatement(DocumentKind(), vehicleId, {}, BookPage::Tree);
}

QList<TDokladJizdy> ReadTreeDocuments(Database& db, int vehicleId)
{
    const BoundStatement s = TreeDocumentsStatement(vehicleId);
    return readTrips(db, s.sql, s.values, RecordKind::Document);
}

QList<TJizda> ReadMonthRecords(Database& db, const BookKind& kind, int vehicleId, int year, int month)
{
    return kind.record == RecordKind::Trip ? ReadMonthTrips(db, vehicleId, year, month)
                                           : ReadMonthDocuments(db, vehicleId, year, month);
}

QList<TJizda> ReadTreeRecords(Database& db, const BookKind& kind, int vehicleId)
{
    return kind.record == RecordKind::Trip ? ReadTreeTrips(db, vehicleId) : ReadTreeDocuments(db, vehicleId);
}

void DeleteDocument(Database& db, int documentId)
{
    Exec(db, QStringLiteral("DELETE FROM doklady_jizdy WHERE id=?"), {documentId});
}

} // namespace Trips
