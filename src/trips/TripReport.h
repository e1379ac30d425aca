#pragma once

#include <QList>
#include <QString>

#include "core/LongOperation.h"
#include "gui/ReportTemplateSlot.h"
#include "output/ExportFiles.h"
#include "output/ReportDefinition.h"
#include "output/ReportLayout.h"
#include "trips/BookExport.h"
#include "trips/TripBook.h"

// The print and PDF of the trip book's page on top: the built-in report, its data set "dsJizdy"
// fed from the page's rows in view order, the heading and filter texts and the variables that
// templates use.
namespace Trips
{

inline const QString kTripDataSet = QStringLiteral("dsJizdy");

// The built-in report: US Letter landscape, 10 mm margins, Arial 9.75 pt; the title with the
// heading and the two filter lines, the column header, a line per row with its highlights, the
// footer with the number of trips and the sum of their distances, the page footer.
ReportDefinition TripReportDefinition();

// The data set over the rows (which must outlive it) in their order. Fields: "odjezd",
// "prijezd" (short date and short time), "tachostart", "tachocil" (with thousands separators),
// "odkud", "kam", "pres", "ridic", "vozidlo", "kontakt", "ucel", "typ", "poznamka" (texts),
// "vzdalenost", "odliseneradky", "rok" (whole numbers), "mesic" (the month's caption), "barva".
// A year or month row has empty texts, the distance 0 and its item count in "prijezd"; it
// leaves "odliseneradky" unset, so it is never shaded, and sets "rok" or "mesic" alone. "barva"
// is never set.
ReportData TripReportData(const QList<TJizda>& rows, bool shadeRows);

struct TripReportTexts {
    QString heading; // "nadpis", the PDF's title and subject too
    QString filter;  // "filtr"
    QString filter2; // "filtr2"
};
// "TripsFor <vehicle choice's text>", with " / FilteredList" while either page is filtered; the
// period and the criteria only when the page on top is the filtered one.
TripReportTexts TripReportHeading(const BookExportPage& page);

// The report's variables, their names matched without regard to letter case.
ReportVariables TripReportVariables(const TripReportTexts& texts);

// The trip book's template, kept for the run: "jizdy*.vrep" or "trips*.vrep" in the reports
// folder when picked with Shift.
ReportTemplateSlot& TripTemplateSlot();

// The page laid out as a report of `definition`, for the preview and the PDF alike. The
// document points into the definition and the page, which must outlive it. Throws ReportError
// when the definition does not validate. `progress` as for LayoutReport.
ReportDocument LayoutTripReport(const ReportDefinition& definition, const BookExportPage& page,
                                const LongOperation::RowProgress& progress = {});

// "TripsFor <vehicle choice's text> (<stamp>).pdf", the vehicle's "[" and "]" as "(" and ")";
// the text of the choice also for all vehicles.
ExportName TripPdfName(const BookExportPage& page);

} // namespace Trips
