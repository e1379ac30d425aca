#pragma once

#include <memory>

#include <QString>

#include "finance/LedgerSnapshot.h"
#include "output/ExportFiles.h"

class XlsxWorkbook;

// A ledger's active page as an Excel workbook, without widgets.
namespace Finance
{

// Told the progress text and share before each data row (list) or node (tree).
using ExcelProgress = ExportProgress;

// The progress text while the workbook is begun: "ExportingData" (ending in its own dots).
QString ExcelBusyText();

// One sheet named after the vehicle: the title block (filtered list, list, or tree), the header
// on row 6, the rows from row 7 with real dates and exact amounts, the sum formula two rows below
// the last one and the closing lines. A tree category with rows takes a bold row of its own
// ("name / sum currency") before them; one without rows, and a row without a date, take none. An
// empty page puts the sum right below the header.
std::unique_ptr<XlsxWorkbook> LedgerWorkbook(const LedgerSnapshot& snapshot,
                                             const ExcelProgress& progress = {});

// "ExpendituresFor V (dd-MM-yyyy hh-mm-ss).xlsx", the vehicle's brackets as parentheses.
ExportName LedgerExcelName(const LedgerSnapshot& snapshot);

// The workbook is opened once written; a failure shows "CantCreateXLSFile".
ExportOutcome LedgerExcelOutcome();

} // namespace Finance
