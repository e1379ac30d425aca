#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QString>

#include "output/ExportFiles.h"
#include "trips/BookExport.h"

class QWidget;
class XlsxWorkbook;

// The page on top of a book window as an Excel workbook, without widgets.
namespace Trips
{

// The page on one sheet named after the exported vehicle ("TripsAllVehicles" for all vehicles):
// the title block (rows 1 to 3), the header on row 5 and the rows from row 6, then the closing
// lines created at `createdOn`. Dates are real date-times (the date alone at midnight), the
// evidence number, odometers and distance real numbers, texts literal. The trip book's tree keeps
// row 6 empty and one empty row before each year label, groups each year from its first month
// label to its last trip and each month over its trips, and opens collapsed to the years; the
// documents' tree has the same rows without an outline. The documents' list writes its shown
// columns in their order. The running long work is told how far the rows are laid out, its text
// "ExportingData" and the percentage whenever that changes, and stops at its Cancel.
void FillBookWorkbook(XlsxWorkbook& book, const BookExportPage& page, const QDateTime& createdOn);
std::unique_ptr<XlsxWorkbook> BookWorkbook(const BookExportPage& page, const QDateTime& createdOn);

// "TripsFor V (dd-MM-yyyy hh-mm-ss).xlsx" with the vehicle's brackets as parentheses, or
// "TripsAllVehicles (…).xlsx".
ExportName BookExcelName(const BookExportPage& page);

// The whole command of a window (`owner`): the workbook writer's start checked ("CantStartExcel"
// when it cannot start, before anything is read, with no file), `page` read, then as long work the
// page laid out and the file written whole into the export folder (WriteExport), and opened.
// A failure of the layout or of the file shows "CantCreateFile" with its reason and opens nothing.
// Returns the file written, empty when none was. A page that could not be read (none; its failure
// was shown) ends the command without a file.
QString ExportBookExcel(QWidget* owner, const std::function<std::optional<BookExportPage>()>& page);

} // namespace Trips
