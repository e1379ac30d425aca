#pragma once

#include "maintenance/MaintenanceReport.h"

class QWidget;

// The maintenance window's Print and PDF: the report of the list (MaintenanceReport.h) on the
// template of its kind, chosen with Shift; the layout, and the PDF's painting, run as long work
// with its progress and Cancel. A stop ends quietly, without a preview or a file.
namespace Maintenance
{

// The preview with printing; a failure shows "CantPrintRecords" with its reason.
void PrintList(QWidget* window, const PrintSnapshot& snapshot);
// The PDF in the export folder, opened after a good save; a failure shows "CantExportPDF".
// Returns the file written, empty after a failure or a stop.
QString ExportListPdf(QWidget* window, const PrintSnapshot& snapshot);

} // namespace Maintenance
