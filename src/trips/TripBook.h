#pragma once

#include <limits>

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/Settings.h"
#include "store/Database.h"

// The trip book without widgets: its row record, what a kind of book reads (trips now, trip
// documents later share the design) and the statements of its list, its year/month tree, its
// vehicle choice and Delete. Every value is bound; each function reads in the running
// transaction, if any, and throws DatabaseError.
namespace Trips
{

// [oknoJizd] zobrazit: the book was open when the program last ended (shown again at start).
inline const SettingKey<bool> OknoJizdZobrazit{"oknoJizd", "zobrazit", false};

// The two kinds of record kept the same way: trips (jizdy) and trip documents (doklady_jizdy).
enum class RecordKind { Trip, Document };

// A time as the book's tables keep it: a day and a time of day in the user's time zone, held
// without looking the zone up (a book of many thousand rows would do so for each of them). A
// QDateTime is made of it where one is asked for.
class TripTime
{
public:
    TripTime() = default;
    TripTime(const QDate& day, const QTime& time)
        : m_key(day.isValid() && time.isValid()
                    ? day.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay()
                    : kInvalid)
    {
    }
    // NOLINTNEXTLINE(google-explicit-constructor): a row's time is set from a QDateTime.
    TripTime(const QDateTime& t) : TripTime(t.date(), t.time()) {}

    bool isValid() const { return m_key != kInvalid; }
    QDate date() const { return isValid() ? QDate::fromJulianDay(floorDiv(m_key, kMsecsPerDay)) : QDate(); }
    QTime time() const
    {
        return isValid() ? QTime::fromMSecsSinceStartOfDay(
                               int(m_key - floorDiv(m_key, kMsecsPerDay) * kMsecsPerDay))
                         : QTime();
    }
    // The local time; invalid when not set.
    QDateTime toDateTime() const { return isValid() ? QDateTime(date(), time()) : QDateTime(); }
    // NOLINTNEXTLINE(google-explicit-constructor): readers that want a QDateTime get one.
    operator QDateTime() const { return toDateTime(); }
    // A number that orders as the times do, an unset time first.
    qint64 key() const { return m_key; }

    friend bool operator==(const TripTime& a, const TripTime& b) { return a.m_key == b.m_key; }
    friend bool operator!=(const TripTime& a, const TripTime& b) { return a.m_key != b.m_key; }

private:
    static constexpr qint64 kMsecsPerDay = 86400000;
    static constexpr qint64 kInvalid = std::numeric_limits<qint64>::min();
    static qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b < 0 ? 1 : 0); }

    qint64 m_key = kInvalid;
};

// A row of the book's list or tree. A trip row fills everything but Rok, Mesic and Polozek; a
// year row fills Rok and Polozek, a month row Rok, Mesic and Polozek (so their Index is 0).
struct TJizda {
    enum class Kind { Trip, Year, Month };
    Kind kind = Kind::Trip;
    TripTime Odjezd;
    TripTime Prijezd;
    int Rok = 0;
    int Mesic = 0;
    QString Odkud;
    QString Kam;
    QString Pres;
    QString Ucel;
    QString Ridic;   // first name, blank, surname: a single blank without a driver
    QString Kontakt; // likewise for the customer
    QString Vozidlo;
    QString Typ; // "PrivateTrip" for 0, "BusinessTrip" for 1, empty otherwise
    QString Poznamka;
    int Index = 0; // the record's id
    int TachoStart = 0;
    int TachoCil = 0;
    int Polozek = 0;
    qint64 Doklad = 0; // a trip document's evidence number

    // Provided, so that a row made in place (a list of tens of thousands growing as it is read)
    // is not zeroed whole before its members are set.
    // NOLINTNEXTLINE(modernize-use-equals-default)
    TJizda() {}

    bool isTrip() const { return kind == Kind::Trip; }
    int distance() const { return TachoCil - TachoStart; }
};
} // namespace Trips
// Rows are moved in bulk as the book's lists grow and sort.
Q_DECLARE_TYPEINFO(Trips::TripTime, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Trips::TJizda, Q_RELOCATABLE_TYPE);
namespace Trips
{
// A trip document's row: the trip row with its issue time in Odjezd and its number in Doklad.
using TDokladJizdy = TJizda;

// What differs between the books built on this design: the table and its date, the order of a
// month's records and of a year's months, and where the layout of each view is stored.
struct BookKind {
    QString table;          // "jizdy"
    QString dateColumn;     // the date the tree files a record under
    QString monthRowsOrder; // a month's records
    bool monthsDescending;  // a year's months
    QString listSection;    // the stored column layout of the list ("" = not stored)
    QString treeSection;    // and of the tree
    RecordKind record;
};
const BookKind& TripKind();
const BookKind& DocumentKind();

// The vehicle choice of a book: "All vehicles" (id -1) first, then the vehicles by name.
struct BookVehicle {
    int id = -1;
    QString text; // the name, with " [plate]" while [vozidla] SPZvSeznamuVozidel is on
};
QList<BookVehicle> ReadBookVehicles(Database& db);

// The order the rows of a book's statement are put in once read. A long book is ordered here
// rather than by the engine, which would sort every column of every record (tens of megabytes
// for 50,000 trips, held while it sorts). Rows that tie keep the order they were read in.
enum class RowOrder {
    AsRead,
    NewestFirst,          // by the departure (a document's issue), newest first, those without last
    TreeMonthsDescending, // years newest first, their months newest first, a month's records by
                          // arrival odometer, highest first
    TreeMonthsAscending,  // the same with a year's months ascending
};

// A statement with its bound values, for those who run it themselves (the benchmark), and the
// order its rows are read in.
struct BoundStatement {
    QString sql;
    QVariantList values;
    RowOrder order = RowOrder::AsRead;
};
// Puts rows read by a statement into its order.
void PutInOrder(QList<TJizda>& rows, RowOrder order);
BoundStatement ListStatement(int vehicleId);
BoundStatement YearsStatement(const BookKind& kind, int vehicleId);
BoundStatement MonthsStatement(const BookKind& kind, int vehicleId, int year);
BoundStatement MonthTripsStatement(int vehicleId, int year, int month);
BoundStatement TreeTripsStatement(int vehicleId);

// The select of a kind's records, columns as every reader of rows expects, without conditions.
const QString& RecordSelect(RecordKind kind);
// The rows a statement over that select reads, in its order.
QList<TJizda> ReadRecords(Database& db, const BoundStatement& statement, RecordKind kind);

// The vehicle's trips (all vehicles' for -1), newest departure first (RowOrder::NewestFirst).
QList<TJizda> ReadListRows(Database& db, int vehicleId);
// The years that trips depart in, newest first, each with its number of trips departing in it
// (so the count agrees with the months and trips listed under it).
QList<TJizda> ReadYearRows(Database& db, const BookKind& kind, int vehicleId);
// A year's months, in the kind's order, each with its number of records.
QList<TJizda> ReadMonthRows(Database& db, const BookKind& kind, int vehicleId, int year);
// A month's trips, by arrival odometer, highest first.
QList<TJizda> ReadMonthTrips(Database& db, int vehicleId, int year, int month);
// Every trip in the order of the whole tree (years and months newest first, a month's trips
// by arrival odometer), for a tree built whole.
QList<TJizda> ReadTreeTrips(Database& db, int vehicleId);

// Removes one trip.
void DeleteTrip(Database& db, int tripId);

// How many vehicles the database holds (the book is shown at start only when there is one).
int CountVehicles(Database& db);

// The same of trip documents: the list read in no order (the window sorts it), a month's
// documents by arrival odometer, highest first, the whole tree in tree order (months ascending).
BoundStatement DocumentListStatement(int vehicleId);
BoundStatement TreeDocumentsStatement(int vehicleId);
QList<TDokladJizdy> ReadDocumentListRows(Database& db, int vehicleId);
QList<TDokladJizdy> ReadMonthDocuments(Database& db, int vehicleId, int year, int month);
QList<TDokladJizdy> ReadTreeDocuments(Database& db, int vehicleId);
void DeleteDocument(Database& db, int documentId);

// A month's records and the whole tree's of either kind of book.
QList<TJizda> ReadMonthRecords(Database& db, const BookKind& kind, int vehicleId, int year, int month);
QList<TJizda> ReadTreeRecords(Database& db, const BookKind& kind, int vehicleId);

} // namespace Trips
