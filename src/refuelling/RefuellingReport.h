#pragma once

#include <vector>

#include <QString>

#include "output/ReportDefinition.h"
#include "output/ReportLayout.h"
#include "refuelling/MainList.h"
#include "refuelling/RefuellingListExport.h"

// The print and PDF of the main list: the built-in report, its data set "dsTankovani" fed from
// the list's rows, the heading and filter texts and the variables that templates use.
namespace Refuelling
{

inline const QString kRefuellingDataSet = QStringLiteral("dsTankovani");

// The built-in report: US Letter landscape, 10 mm margins; the title, the column header, a line
// per row with its highlight, the summary and the page footer.
ReportDefinition RefuellingReportDefinition();

// The data set over the rows in their order. The rows must outlive the data.
// Fields: "datum", "tachometr", "cena/l" (texts), "cena", "cerpano", "spotreba" (numbers),
// "ujeto", "barva", "odliseneradky" (whole numbers), "poznamka", "ridic".
ReportData RefuellingReportData(const std::vector<TTankovani>& rows);

struct RefuellingReportTexts {
    QString heading; // "nadpis", the PDF's title too
    QString filter;  // "filtr"
    QString filter2; // "filtr2"
};
// By the list's mode: a filtered list names its period and every condition (the payment too),
// the other modes their year and month, the checks what they look for.
RefuellingReportTexts RefuellingReportHeading(const ListExportContext& context);

// The report's variables, their names matched without regard to letter case: besides the texts,
// "polozek" (the number of rows and the vehicle's average consumption `quickConsumption`) and
// "prumerSpotreb" (the average of the rows' consumptions, AverageOfConsumptions).
ReportVariables RefuellingReportVariables(const RefuellingReportTexts& texts,
                                          const std::vector<TTankovani>& rows, double quickConsumption);

} // namespace Refuelling
