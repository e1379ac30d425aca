#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "output/ExportFiles.h"
#include "trips/BookFilter.h"
#include "trips/TripBook.h"

// What the print and the file exports of both books take from a book window, without widgets:
// the rows of the page on top in the order the page shows them (read from its model by
// PageRows, trips/TripBookModels.h), the description of a filtered page, and the titles and file
// names the exports share.
namespace Trips
{

// The filter dialog's controls as the user left them (a search clears most of them): what a
// filtered page's print and exports describe. The filter holds the dates, texts and category;
// the names are those the dialog shows for the category, the driver and the customer.
struct FilterControls {
    BookFilter filter;
    QString categoryText;
    QString ridic, zakaznik; // the driver's and customer's edits as they show
};

// The two lines that describe a filter.
struct FilterDescription {
    // "Period: <from> - <to>" in the short date format while the date range applies, else
    // "Period: Undefined".
    QString period;
    // For each condition set, in the dialog's order (from, over, to, purpose, category, note,
    // driver, customer): its label text, a blank, the control's text as typed and "; ". Empty
    // without conditions. Places, purpose and note count when not blank; the category when
    // other than "all"; the driver and customer when not empty.
    QString criteria;
};
FilterDescription DescribeFilter(const FilterControls& controls);

// The page on top of a book window as the print and the exports write it.
struct BookExportPage {
    RecordKind kind = RecordKind::Trip;
    BookPage page = BookPage::List;
    bool allVehicles = false;    // the window's vehicle choice is on "All vehicles" (index 0)
    QString vehicle;             // the choice's text (AutoJmeno), also "All vehicles"
    bool pageFiltered = false;   // the page on top shows a filter's or a search's records
    bool eitherFiltered = false; // either page does
    // The filter dialog's description; set only while the page on top is filtered.
    FilterDescription filter;
    // The rows in the order the page shows them, sorted as the user sorted it. A list: its
    // records. A tree, read whole: each year row, then each of its month rows followed by the
    // month's records.
    QList<TJizda> rows;
    // The documents' list page as it shows: its shown columns (Column values) in their order.
    QList<int> shownColumns;

    // The records alone (no year or month rows).
    int recordCount() const;
};

// "TripsFor <vehicle>" (section "Dialogs"), or "TripsAllVehicles" for all vehicles.
QString BookTitle(const BookExportPage& page);

// The title, and " / FilteredList" after it while the page on top is filtered.
QString BookHeading(const BookExportPage& page);

// The columns a file export writes: the documents' list page as it shows (shownColumns), every
// other page in all fourteen.
bool WrittenAsShown(const BookExportPage& page);
QList<int> ExportColumns(const BookExportPage& page);

// The file of an export of the page: "TripsFor <vehicle>" or "TripsAllVehicles", the stamp of
// programClock().now() and the extension; "[" and "]" of the vehicle become "(" and ")" when asked.
ExportName BookExportName(const BookExportPage& page, const QString& extension, bool bracketsAsParentheses);

} // namespace Trips
