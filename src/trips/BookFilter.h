#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "store/Database.h"
#include "trips/TripBook.h"

// What a book page shows, as one bound statement for either kind of record: every record, the
// records a filter lets through, or those a search finds. The filter's state is held by the
// filter dialog and read again by the exports to describe a filtered page.
namespace Trips
{

// The filter's conditions, as the user left the dialog.
struct BookFilter {
    bool byDate = false; // the date range applies
    QDate from;          // first day, from 00:00:00
    QDate to;            // last day, to 23:59:59
    QString odkud, pres, kam, ucel, poznamka;
    bool partialOdkud = false, partialPres = false, partialKam = false, partialUcel = false,
         partialPoznamka = false;
    int category = 0;   // 0 all, 1 private (typ_jizdy 0), 2 business (typ_jizdy 1)
    int driverId = 0;   // 0: any driver
    int customerId = 0; // 0: any customer
};

// The two pages of a book window.
enum class BookPage { List, Tree };

// Every record, a filter's or a search's.
struct BookSelection {
    enum class Mode { All, Filter, Search };
    Mode mode = Mode::All;
    BookFilter filter;
    QString search; // the text as typed
    static BookSelection filtered(const BookFilter& f) { return {Mode::Filter, f, {}}; }
    static BookSelection searched(const QString& text) { return {Mode::Search, {}, text}; }
};

// The statement of a page of the kind's book for the vehicle (-1: all vehicles).
// List: a filter's or a search's records newest first (the documents' list is sorted by its view
// afterwards). Tree: records in the order of the tree built whole from them: years newest first,
// a month's records by arrival odometer, highest first; months ascending for a filter's or a
// search's tree, as the loaded tree orders them for every record (the exports' whole tree).
BoundStatement SelectionStatement(const BookKind& kind, int vehicleId, const BookSelection& selection,
                                  BookPage page);
QList<TJizda> ReadSelection(Database& db, const BookKind& kind, int vehicleId, const BookSelection& selection,
                            BookPage page);

// The quick date ranges of the filter: the month of `today`, or the calendar month before it.
struct DateRange {
    QDate from;
    QDate to;
};
DateRange ThisMonthRange(const QDate& today);
DateRange PreviousMonthRange(const QDate& today);

} // namespace Trips
