#pragma once

#include <memory>

#include "statistics/StatExports.h"

class DocxDocument;
class XlsxWorkbook;

// The statistics lists as a workbook and as Word documents, without widgets. Inside long work each
// reports its progress row by row and stops when the work is cancelled.
namespace Statistics
{

// A sheet per block: the first, named after the vehicle until the first block header names it,
// then one more at every later block header. Each sheet has the block's title, the period and an
// empty row, the rows from row 5 (caption with a colon, value and unit as texts; on the drivers'
// history the caption alone and no unit column) and the closing lines under the last row. An empty
// list gives the one sheet with its closing lines at rows 5 to 8. Its progress text is
// "ExportingData" and the share of the rows done with "%", renewed each time the share changes.
std::unique_ptr<XlsxWorkbook> StatWorkbook(const StatExportContent& content);

// The list as typed text: the page header with the moment, the footer with the program and its
// home page; per block header (every one after the first on a new page) its bold title and the
// grey period line, then the header's own underlined "caption:  "; per row its caption in the
// row's highlight, the value and unit in its colour; an empty paragraph per blank row.
DocxDocument StatDocument(const StatExportContent& content);

// The brief report: the same page header and footer, the title "<BriefReport> - <vehicle>", the
// grey period line, then every line of the report in its highlight, a "\n" line as an empty
// paragraph.
DocxDocument BriefDocument(const StatExportContent& content);

} // namespace Statistics
