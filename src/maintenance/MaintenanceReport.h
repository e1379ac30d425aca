#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/LongOperation.h"
#include "gui/ReportTemplateSlot.h"
#include "output/ExportFiles.h"
#include "output/ReportDefinition.h"
#include "output/ReportLayout.h"

// The print and PDF of the maintenance window's list: the built-in reports of the maintenance
// items ("dsUdrzba") and of the repairs ("dsOpravy"), their data sets over the rows as the list
// shows them, their headings and variables, the PDF's name and the template kept per report.
namespace Maintenance
{

enum class PrintKind { Maintenance, Repairs };

// One list row as shown: its texts and, for a repair, its price as a number.
struct PrintRow {
    QString datum;
    QString tachometr; // maintenance items: the odometer text as the list shows it
    QString popis;
    double cena = 0; // repairs
};

// The list as the window shows it, in its order (sorted, searched or due).
struct PrintSnapshot {
    PrintKind kind = PrintKind::Maintenance;
    QString vehicle;          // the vehicle text of the window
    bool searchShown = false; // the Search button reads "Back"
    bool shadeRows = false;   // [obecne] BarevneRadky
    QList<PrintRow> rows;
};

// US Letter landscape, 10 mm margins: title, column header, a line per row (maintenance items
// with a framed box to tick on paper), the count (and the repairs' sum), the page footer.
ReportDefinition MaintenanceReportDefinition(PrintKind kind);

// Fields of dsUdrzba: tachometr, datum, popis, odliseneradky, barva; of dsOpravy: datum, popis,
// cena (a number), odliseneradky, barva. Names match without regard to letter case; barva is
// always empty. The snapshot must outlive the data.
ReportData MaintenanceReportData(const PrintSnapshot& snapshot);

// "dlgMntMaintIntervals" or "dlgMntRepairs", a blank and the vehicle; a maintenance search
// result adds " / " and "FilteredList".
QString MaintenanceReportHeading(const PrintSnapshot& snapshot);

// The variables of the report, names matched without regard to letter case.
ReportVariables MaintenanceReportVariables(const PrintSnapshot& snapshot);

// The PDF's name: the title, the vehicle with its brackets as parentheses and the stamp; never
// the search note.
ExportName MaintenancePdfName(const PrintSnapshot& snapshot, const QDateTime& now);

// The template of each report, kept for the run.
ReportTemplateSlot& MaintenanceTemplateSlot(PrintKind kind);

// The snapshot laid out on `definition`, which must outlive the document. Throws ReportError.
// `progress` as for LayoutReport.
ReportDocument LayoutMaintenanceReport(const ReportDefinition& definition, const PrintSnapshot& snapshot,
                                       const LongOperation::RowProgress& progress = {});

} // namespace Maintenance
