#pragma once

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

// A row of the book's list or tree. A trip row fills everything but Rok, Mesic and Polozek; a
// year row fills Rok and Polozek, a month row Rok, Mesic and Polozek (so their Index is 0).
struct TJizda {
    enum class Kind { Trip, Year, Month };
    Kind kind = Kind::Trip;
    QDateTime Odjezd;
    QDateTime Prijezd;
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

    bool isTrip() const { return kind == Kind::Trip; }
    int distance() const { return TachoCil - TachoStart; }
};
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

// A statement with its bound values, for those who run it themselves (the benchmark).
struct BoundStatement {
    QString sql;
    QVariantList values;
};
BoundStatement ListStatement(int vehicleId);
BoundStatement YearsStatement(const BookKind& kind, int vehicleId);
BoundStatement MonthsStatement(const BookKind& kind, int vehicleId, int year);
BoundStatement MonthTripsStatement(int vehicleId, int year, int month);
BoundStatement TreeTripsStatement(int vehicleId);

// The select of a kind's records, columns as every reader of rows expects, without conditions.
const QString& RecordSelect(RecordKind kind);
// The rows a statement over that select reads, in its order.
QList<TJizda> ReadRecords(Database& db, const BoundStatement& statement, RecordKind kind);

// The vehicle's trips (all vehicles' for -1), newest departure first.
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
