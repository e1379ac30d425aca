#pragma once

#include <QString>

#include "output/ReportDefinition.h"
#include "output/ReportLayout.h"
#include "statistics/StatExports.h"
#include "statistics/StatProgress.h"

// The print and PDF of a statistics list or of the brief report: one built-in report over the
// data set "dsStat", its heading and filter passed in by the caller.
namespace Statistics
{

// US Letter, 10 mm margins: the title band with the heading, the filter and a line under them; a
// 6 mm line per record with the grey-to-white gradient of a block header, bold black for a
// highlighted and bold red for a strongly highlighted record; the page footer with the creation
// line and "page n / N".
ReportDefinition StatReportDefinition();

// "dsStat" over a list's rows. "udaj" is " " for a blank row, "caption:  " for a block header and
// "caption: value unit" otherwise; "noveauto" 1 for a block header and 0 for the other rows with a
// caption; "zvyraznit" 2, 1 or 0 by the row's highlight. A blank row leaves both flags unset.
ReportData StatReportData(const std::vector<StatRow>& rows);

// "dsStat" over the brief report's lines: "udaj" the line (" " for a "\n" line), "zvyraznit" the
// line's highlight, "noveauto" unset.
ReportData BriefReportData(const QStringList& lines);

// The heading ("nadpis", also the PDF's title) and the filter line ("filtr") of a report.
struct StatReportTexts {
    QString heading;
    QString filter;
};
// The statistics of one vehicle or of all vehicles.
StatReportTexts StatListReportTexts(const StatExportContent& content);
StatReportTexts BriefReportTexts(const StatExportContent& content);

// The report's variables (nadpis, filtr and the page footer's), names matched without regard to
// letter case.
ReportVariables StatReportVariables(const StatReportTexts& texts);

// The rows, or with `brief` the brief report's lines, laid out on the definition, which must
// outlive the document. Reports its progress record by record in `progress`. Throws ReportError.
ReportDocument LayoutStatReport(const ReportDefinition& definition, const StatExportContent& content,
                                bool brief, const LongOperation::Part& progress = {});

} // namespace Statistics
