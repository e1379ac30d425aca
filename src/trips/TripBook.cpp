/*
 * Builds the trip book's SQL for trips and trip documents, runs it and turns the results into
 * TJizda rows. Each builder puts the SQL and its bound values into a BoundStatement, appending
 * each value in the same order as its placeholder. The readers fill rows from column positions
 * that both selects share, then put the rows in the statement's RowOrder. Texts that repeat within
 * one read are decoded once and shared through SharedTexts, while the tree's year and month rows
 * come from grouped counts.
 */
#include "trips/TripBook.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QSqlQuery>

#include "core/Settings.h"
#include "core/TextAid.h"
#include "store/DirectRows.h"
#include "store/MainWindowData.h"
#include "trips/BookFilter.h"

namespace Trips
{

namespace
{

// readTrips depends on these positions: 0 id, 1 departure, 2 arrival, 3 and 4 odometers, 5 to 7
// places, 8 purpose, 9 type, 10 note, 11 and 12 customer, 13 and 14 driver, 15 vehicle. The LEFT
// JOINs keep a trip whose customer, driver or vehicle is missing.
const QString kTripSelect = QStringLiteral(
    "SELECT jizdy.id, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil, odkud, kam, pres, "
    "ucel_jizdy, typ_jizdy, jizdy.poznamka, kontakty.jmeno, kontakty.prijmeni, ridici.jmeno, "
    "ridici.prijmeni, auta.nazev FROM jizdy LEFT JOIN kontakty ON kontakty.id=jizdy.kid "
    "LEFT JOIN ridici ON ridici.id=jizdy.rid LEFT JOIN auta ON auta.id=jizdy.aid");

// The positions match kTripSelect, with the issue date at 1 and the document number at 2, where a
// trip has its arrival.
const QString kDocumentSelect = QStringLiteral(
    "SELECT doklady_jizdy.id, datum_vydeje, cislo_dokladu, tachometr_start, tachometr_cil, odkud, kam, pres, "
    "ucel_jizdy, typ_jizdy, doklady_jizdy.poznamka, kontakty.jmeno, kontakty.prijmeni, ridici.jmeno, "
    "ridici.prijmeni, auta.nazev FROM doklady_jizdy LEFT JOIN kontakty ON kontakty.id=doklady_jizdy.kid "
    "LEFT JOIN ridici ON ridici.id=doklady_jizdy.rid LEFT JOIN auta ON auta.id=doklady_jizdy.aid");

// The condition on the vehicle, "" for all vehicles; its value goes to `values`.
QString vehicleCondition(int vehicleId, const QString& column, QVariantList& values)
{
    // A negative id means all vehicles. It adds no condition and no value, so the bound values
    // still match the placeholders one for one.
    if (vehicleId < 0)
        return {};
    values << vehicleId;
    return column + QStringLiteral("=?");
}

QString where(const QStringList& conditions)
{
    // Empty conditions are dropped: {"aid=?", ""} gives " WHERE aid=?", and a list holding only
    // empty ones gives no WHERE at all.
    QStringList parts;
    for (const QString& c : conditions)
        if (!c.isEmpty())
            parts << c;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// One string for each distinct text of the columns whose texts repeat from row to row (places,
// people, vehicles), so that a long book holds each once, and makes none for a text it has seen.
class SharedTexts
{
public:
    const QString& text(QByteArrayView bytes)
    {
        return lookUp(m_texts, std::string_view(bytes.data(), size_t(bytes.size())));
    }
    // First name, blank, surname: a single blank when both are missing.
    const QString& person(QByteArrayView first, QByteArrayView last)
    {
        // m_key is reused from call to call. People are kept in their own map, apart from places
        // and vehicles.
        m_key.assign(first.data(), size_t(first.size()));
        m_key.push_back(' ');
        m_key.append(last.data(), size_t(last.size()));
        return lookUp(m_people, m_key);
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, QString, Hash, std::equal_to<>>;

    const QString& lookUp(Map& map, std::string_view bytes)
    {
        if (bytes.empty())
            return m_empty;
        auto it = map.find(bytes);
        // A text met for the first time is decoded once and stored, and later rows share the
        // stored QString. References into an unordered_map stay valid as the map grows, so the
        // returned reference lasts as long as the SharedTexts.
        if (it == map.end())
            it = map.emplace(std::string(bytes), QString::fromUtf8(bytes.data(), qsizetype(bytes.size())))
                     .first;
        return it->second;
    }

    Map m_texts;
    Map m_people;
    std::string m_key;
    const QString m_empty;
};

// Trips, or documents with their number where a trip has its arrival. Fetched past the driver's
// value per column: a book may hold tens of thousands of rows.
QList<TJizda> readTrips(Database& db, const QString& sql, const QVariantList& values,
                        RecordKind kind = RecordKind::Trip, RowOrder order = RowOrder::AsRead)
{
    const QString privateTrip = Preloz(QStringLiteral("Other"), QStringLiteral("PrivateTrip"));
    const QString businessTrip = Preloz(QStringLiteral("Other"), QStringLiteral("BusinessTrip"));
    SharedTexts shared;
    DirectRows q(db, sql, values);
    QList<TJizda> rows;
    QDate day;
    QTime time;
    while (q.next()) {
        // The row is built in place; TJizda's own empty constructor keeps it from being zeroed
        // first.
        TJizda& r = rows.emplace_back();
        r.Index = int(q.units(0));
        // When the timestamp cannot be read, the departure stays an invalid TripTime.
        if (q.timestamp(1, day, time))
            r.Odjezd = TripTime(day, time);
        if (kind == RecordKind::Trip) {
            if (q.timestamp(2, day, time))
                r.Prijezd = TripTime(day, time);
        } else {
            // For a document, column 2 is its number and Prijezd stays unset.
            r.Doklad = q.units(2);
        }
        r.TachoStart = int(q.units(3));
        r.TachoCil = int(q.units(4));
        r.Odkud = shared.text(q.bytes(5));
        r.Kam = shared.text(q.bytes(6));
        r.Pres = shared.text(q.bytes(7));
        // Purpose and note differ from row to row, so they are decoded directly rather than
        // shared.
        r.Ucel = q.text(8);
        // Type 0 is private and 1 is business. NULL or any other value leaves Typ empty.
        if (!q.isNull(9) && q.units(9) == 0)
            r.Typ = privateTrip;
        else if (!q.isNull(9) && q.units(9) == 1)
            r.Typ = businessTrip;
        r.Poznamka = q.text(10);
        r.Kontakt = shared.person(q.bytes(11), q.bytes(12));
        r.Ridic = shared.person(q.bytes(13), q.bytes(14));
        r.Vozidlo = shared.text(q.bytes(15));
    }
    // The statement's order is applied in memory once the whole read is done.
    PutInOrder(rows, order);
    return rows;
}

// The time span of a year, or of one of its months.
QVariantList span(int year, int month = 0)
{
    // Month 0 means the whole year. The span is half-open: month 12 ends on the first of January
    // of the next year, because addMonths rolls the year over.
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
    return readTrips(db, statement.sql, statement.values, kind, statement.order);
}

void PutInOrder(QList<TJizda>& rows, RowOrder order)
{
    if (order == RowOrder::AsRead || rows.size() < 2)
        return;
    // Each row's key made once: the departure, or the tree's year and month with the odometer.
    struct Key {
        qint64 major = 0;
        qint64 minor = 0;
    };
    std::vector<Key> keys(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TJizda& r = rows.at(i);
        // Newest first sorts on the departure key alone. An unset departure has the lowest key, so
        // it goes last.
        if (order == RowOrder::NewestFirst) {
            keys[size_t(i)] = {r.Odjezd.key(), 0};
            continue;
        }
        const QDate day = r.Odjezd.date();
        // The sort below is descending, so for ascending months the month is reversed: January
        // becomes 12 and December becomes 1. A month is always below 16, so in year * 16 + month
        // the year still decides first. A row without a departure gets year 0 from QDate and sorts
        // after every dated year.
        const int month = order == RowOrder::TreeMonthsDescending ? day.month() : 13 - day.month();
        keys[size_t(i)] = {qint64(day.year()) * 16 + month, r.TachoCil};
    }
    std::vector<int> places(keys.size());
    // The row indices are sorted, not the rows themselves. stable_sort keeps rows with equal keys
    // in read order, and afterwards places[k] is the index of the row that belongs at k.
    std::iota(places.begin(), places.end(), 0);
    std::stable_sort(places.begin(), places.end(), [&keys](int a, int b) {
        const Key& x = keys[size_t(a)];
        const Key& y = keys[size_t(b)];
        return x.major != y.major ? y.major < x.major : y.minor < x.minor;
    });
    // The rows moved to their places along the permutation's cycles, none copied.
    std::vector<bool> placed(places.size());
    // Each cycle is walked once. The row at its start is held, each place takes the row that
    // belongs there, and the held row fills the last place. With places {2, 0, 1}, row 2 goes to
    // 0, row 1 goes to 2 and the held row 0 goes to 1.
    for (size_t start = 0; start < places.size(); ++start) {
        if (placed[start])
            continue;
        TJizda held = std::move(rows[qsizetype(start)]);
        size_t at = start;
        while (size_t(places[at]) != start) {
            rows[qsizetype(at)] = std::move(rows[places[at]]);
            placed[at] = true;
            at = size_t(places[at]);
        }
        rows[qsizetype(at)] = std::move(held);
        placed[at] = true;
    }
}

const BookKind& TripKind()
{
    // Built once, at first use. Trips show a year's months newest first and keep a stored list
    // layout.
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
    // Documents show a year's months oldest first and have no stored list layout.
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
    // vehicleCondition takes the -1 entry to mean all vehicles.
    QList<BookVehicle> vehicles{{-1, Preloz(QStringLiteral("Other"), QStringLiteral("All_Vse"))}};
    const bool plates = Settings::SPZvSeznamuVozidel.read();
    for (const VehicleListEntry& vehicle : ReadVehicleList(db))
        vehicles.append({vehicle.id, vehicle.text(plates)});
    return vehicles;
}

BoundStatement ListStatement(int vehicleId)
{
    BoundStatement s;
    // There is no ORDER BY here; RowOrder::NewestFirst sorts the rows once they are read.
    s.sql = kTripSelect + where({vehicleCondition(vehicleId, QStringLiteral("aid"), s.values)});
    s.order = RowOrder::NewestFirst;
    return s;
}

BoundStatement YearsStatement(const BookKind& kind, int vehicleId)
{
    BoundStatement s;
    // Records without a date belong under no year, so they are left out. ORDER BY 1 DESC puts the
    // newest year first, and the vehicle's value is the only one bound.
    const QString year = QStringLiteral("EXTRACT(YEAR FROM %1)").arg(kind.dateColumn);
    s.sql = QStringLiteral("SELECT %1, COUNT(id) FROM %2").arg(year, kind.table) +
            where({vehicleCondition(vehicleId, QStringLiteral("aid"), s.values),
                   kind.dateColumn + QStringLiteral(" IS NOT NULL")}) +
            QStringLiteral(" GROUP BY %1 ORDER BY 1 DESC").arg(year);
    return s;
}

BoundStatement MonthsStatement(const BookKind& kind, int vehicleId, int year)
{
    // The span's two values are bound first because the date condition comes before the vehicle's
    // in the WHERE. vehicleCondition appends its value after them, which keeps placeholders and
    // values in step.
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
    // Here the engine orders one month's rows by the kind's monthRowsOrder, so the statement's
    // order stays AsRead.
    s.sql = kTripSelect +
            where({QStringLiteral("datum_odjezdu >= ? AND datum_odjezdu < ?"),
                   vehicleCondition(vehicleId, QStringLiteral("aid"), s.values)}) +
            QStringLiteral(" ORDER BY ") + TripKind().monthRowsOrder;
    return s;
}

QList<TJizda> ReadListRows(Database& db, int vehicleId)
{
    return ReadRecords(db, ListStatement(vehicleId), RecordKind::Trip);
}

// A year's or month's rows with their counts.
static QList<TJizda> readGroups(Database& db, const BoundStatement& s, TJizda::Kind kind, int year)
{
    // A year row takes its year from column 0. A month row gets the year it was asked for and
    // takes its month from column 0. Column 1 is the count.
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
    // The rows keep the order of the statement's own ORDER BY, with no sorting after the read.
    return readTrips(db, s.sql, s.values);
}

BoundStatement TreeTripsStatement(int vehicleId)
{
    return SelectionStatement(TripKind(), vehicleId, {}, BookPage::Tree);
}

QList<TJizda> ReadTreeTrips(Database& db, int vehicleId)
{
    // The order comes with the statement through ReadRecords.
    return ReadRecords(db, TreeTripsStatement(vehicleId), RecordKind::Trip);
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
    // The statement is left AsRead because the window sorts the document list itself.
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
    // RecordKind::Document makes column 2 the document's number.
    return readTrips(db, s.sql, s.values, RecordKind::Document);
}

BoundStatement TreeDocumentsStatement(int vehicleId)
{
    return SelectionStatement(DocumentKind(), vehicleId, {}, BookPage::Tree);
}

QList<TDokladJizdy> ReadTreeDocuments(Database& db, int vehicleId)
{
    return ReadRecords(db, TreeDocumentsStatement(vehicleId), RecordKind::Document);
}

QList<TJizda> ReadMonthRecords(Database& db, const BookKind& kind, int vehicleId, int year, int month)
{
    // The book's kind decides which table the records are read from.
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
