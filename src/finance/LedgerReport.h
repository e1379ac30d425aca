#pragma once

#include <QString>

#include "core/LongOperation.h"
#include "finance/LedgerKind.h"
#include "finance/LedgerSnapshot.h"
#include "gui/ReportTemplateSlot.h"
#include "output/ReportDefinition.h"
#include "output/ReportLayout.h"

// The print and PDF of a ledger's active page: the built-in report, its data set ("dsVydaje",
// "dsPrijmy") fed from a snapshot, the heading and filter texts and the variables that templates
// use.
namespace Finance
{

// The built-in report: US Letter portrait, 10 mm margins; the title, the column header once, a
// line per row with its highlights, the footer with the count and the sum, the page footer.
ReportDefinition LedgerReportDefinition(const LedgerKind& kind);

// The data set over the active page, the snapshot outliving the data. Fields: "datum", "popis",
// "kategorie" (texts), "castka" (the amount, from its exact cents), "odliseneradky" and "strom"
// (whole numbers). The list gives a line per row (strom 0). The tree gives per category a line
// with an empty date and the category's sum, then its entries (strom 1); a category line leaves
// "odliseneradky" unset, so it is never shaded, and an entry without a date sets nothing and
// prints as an empty line. "rok", "mesic" and "barva" are for templates and are never set.
ReportData LedgerReportData(const LedgerSnapshot& snapshot);

struct LedgerReportTexts {
    QString heading; // "nadpis", the PDF's title too
    QString filter;  // "filtr"
    QString filter2; // "filtr2"
};
// A filtered list names its period, its criteria and its category; otherwise the active page's
// year, month and category selectors.
LedgerReportTexts LedgerReportHeading(const LedgerSnapshot& snapshot);

// The report's variables, their names matched without regard to letter case.
ReportVariables LedgerReportVariables(const LedgerReportTexts& texts, const LedgerSnapshot& snapshot);

// The template of a ledger's report, one slot per kind, kept for the run: a template picked for
// one ledger never serves the other.
ReportTemplateSlot& LedgerTemplateSlot(const LedgerKind& kind);

// The snapshot laid out as a report of `definition`, for the preview and the PDF alike. The
// document points into the definition, which must outlive it. Throws ReportError when the
// definition does not validate. `progress` as for LayoutReport; what it throws ends the layout.
ReportDocument LayoutLedgerReport(const ReportDefinition& definition, const LedgerSnapshot& snapshot,
                                  const LongOperation::RowProgress& progress = {});

} // namespace Finance
