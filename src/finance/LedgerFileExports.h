#pragma once

#include "core/LongOperation.h"
#include "finance/LedgerSnapshot.h"

class QIODevice;

// The ledgers' CSV and HTML files, each made from a snapshot of the active page alone. Both
// write into `device` and throw FileError when it takes no more; the caller runs them inside
// WriteExport, so a failure leaves no file behind. `progress`, when given, is told after each row
// of the list or entry of the tree; what it throws ends the writing.
namespace Finance
{

// The list page: the list's column captions, then per row the date, description and amount texts
// and, when the list has its category column, the category. The tree page: date, description,
// amount and category captions, then one line per dated entry with its category's name.
void WriteLedgerCsv(const LedgerSnapshot& snapshot, QIODevice& device,
                    const LongOperation::RowProgress& progress = {});

// An HTML 4.01 page: the heading, the selectors (or the filter's description on a filtered list),
// the table of the page's rows with its total, and the footer naming the program.
void WriteLedgerHtml(const LedgerSnapshot& snapshot, QIODevice& device,
                     const LongOperation::RowProgress& progress = {});

} // namespace Finance
