#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

#include "output/ExportFiles.h"
#include "trips/BookExport.h"

class QIODevice;
class QWidget;

// The CSV and HTML files of both books, each made from the page on top (BookExportPage). The
// writers put the file into `device` and throw FileError when it takes no more; they tell the
// running long work how many rows are written and stop at its Cancel. The exports run them as long
// work into a file written whole, so a failure or a stop leaves no file, whole or partial.
namespace Trips
{

// What an HTML file looks like beyond its rows: the trip book shades its alternate rows only
// while [obecne] BarevneRadky is on (the documents always), the year and month rows take the
// colours of the settings, and the footer names the moment of the export.
struct BookHtmlLook {
    bool shadeTrips = false;
    QString yearColor; // "#RRGGBB"
    QString monthColor;
    QDateTime now;

    // The settings and the clock as they are now.
    static BookHtmlLook current();
};

// A record's value in one of the fourteen columns of the files: the trip book's dates without
// their times, a document's issue time (the date alone at midnight) and its evidence number
// without grouping, the odometers and the distance with the locale's thousands separator.
QString BookFieldText(const TJizda& row, int column, RecordKind kind);

// The fourteen captions and one line per record (no year or month rows), every field followed
// by ";"; the documents' list page instead as it shows: its shown columns' captions and cell
// texts, ";" only between fields.
void WriteBookCsv(const BookExportPage& page, QIODevice& device);

// An HTML 4.01 page: the title (with the filter's description on a filtered page), the table of
// the page's rows (a tree's years and months as coloured rows across the table), the number of
// records and the footer naming the program and its web site.
void WriteBookHtml(const BookExportPage& page, const BookHtmlLook& look, QIODevice& device);

// The exports of the window's page into the export folder (WriteExport): the CSV shows
// "CSVCreatedSaved" and opens the folder, the HTML opens its file; a failure shows
// "CantCreateCSVFile" or "CantCreateHTMFile" with its reason and opens nothing. Return the file
// written, empty after a failure or a stop.
QString ExportBookCsv(QWidget* owner, const BookExportPage& page);
QString ExportBookHtml(QWidget* owner, const BookExportPage& page);

} // namespace Trips
