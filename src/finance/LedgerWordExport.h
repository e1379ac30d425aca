#pragma once

#include <QString>

#include "finance/LedgerSnapshot.h"
#include "output/DocxWriter.h"

// A ledger's active page as a Word document, without widgets.
namespace Finance
{

// Told the progress text and share before each row (list) or node (tree).
using WordProgress = ExportProgress;

// The document: the page header with the moment of the export, the footer with the program and
// its home page, then the heading lines (the filter's on a filtered list, else the page's
// selectors), a line per row ("date  description  amount currency", the amount bold, the
// category in parentheses while the list shows its column; on the tree page a bold "category /
// sum currency" line before each category's rows) and the total. A row without a date gives an
// empty line on the list and nothing on the tree. Arial 10 in the body, the category and filter
// criteria lines grey.
DocxDocument LedgerDocument(const LedgerSnapshot& snapshot, const WordProgress& progress = {});

// "ExpendituresFor V (dd-MM-yyyy hh-mm-ss).docx", the vehicle's brackets kept.
ExportName LedgerWordName(const LedgerSnapshot& snapshot);
// The document is opened once written; a failure shows "CantCreateDOCFile".
ExportOutcome LedgerWordOutcome();

} // namespace Finance
