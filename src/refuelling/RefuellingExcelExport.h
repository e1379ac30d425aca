#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QString>

#include "refuelling/MainList.h"
#include "refuelling/RefuellingListExport.h"

class XlsxWorkbook;

// The main list's Excel workbooks without widgets.
namespace Refuelling
{

// Told the busy notice's text before each data row.
using ExcelProgress = std::function<void(const QString& text)>;

// The list as it is shown, on one sheet named after the vehicle: the title block by the list's
// mode, the header row, one row per list row in the list's order with real numbers and dates,
// the marked rows in red, and the closing lines created at `createdOn`.
std::unique_ptr<XlsxWorkbook> ListWorkbook(const ListExportContext& context,
                                           const std::vector<TTankovani>& rows, const QDateTime& createdOn,
                                           const ExcelProgress& progress = {});

} // namespace Refuelling
