#pragma once

#include "maintenance/MaintenanceReport.h"

class QWidget;

// The maintenance window's Print and PDF: the report of the list (MaintenanceReport.h) on the
// template of its kind, chosen with Shift, under the window's busy notice, which is hidden
// however the run ends.
namespace Maintenance
{

// The preview with printing; a failure shows "CantPrintRecords" with its reason.
void PrintList(QWidget* window, const PrintSnapshot& snapshot);
// The PDF in the export folder, opened after a good save; a failure shows "CantExportPDF".
// Returns the file written, empty after a failure.
QString ExportListPdf(QWidget* window, const PrintSnapshot& snapshot);

} // namespace Maintenance
