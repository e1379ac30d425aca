#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/LongOperation.h"
#include "core/MainListMode.h"
#include "refuelling/MainList.h"
#include "refuelling/MainListFilter.h"

// The texts of the main list's exports without widgets: the nine columns of the CSV and TXT
// files, the TXT title block, header and rows, and the descriptions of a filtered list. The
// captions and numbers follow the current language, [lokalizace] units and the default locale.
namespace Refuelling
{

// What the list showed besides its rows when it was exported or printed.
struct ListExportContext {
    MainListMode mode = MainListMode::Normal;
    QString vehicle;              // cboAuto's text, as shown
    QString year;                 // cboRok's text
    QString month;                // cboMesic's text
    FilterConditions filter;      // the filter window's conditions (filtered mode)
    int tankVolume = 0;           // litres
    double quickConsumption = 0;  // l/100 km
    int suspiciousDeviation = 30; // percent
};

// The nine columns' captions, in the order of the CSV and TXT files.
QStringList ListExportCaptions();
// The nine columns' texts of a row; the price per unit with [lokalizace] DesMistaCenaL decimals.
// A row without a consumption ("---" in the list) leaves that field empty.
QStringList ListExportFields(const TTankovani& row);

// "<from> - <to>", or "<undefined>" without dates.
QString FilterPeriodRange(const FilterConditions& filter);
// "Period: <from> - <to>", or "Period: <undefined>" without dates.
QString FilterPeriodText(const FilterConditions& filter);
// Each condition that is set followed by "; " (empty without any): fuel, the payment (only
// withPayment), station, note, price, kind of driving, driver.
QString FilterConditionsText(const FilterConditions& filter, bool withPayment);

// "<RefuelingLogOf> <vehicle>", in the two checks followed by " / <filtered list> (<what the
// check looks for>)".
QString ListHeading(const ListExportContext& context);
// "Year:<cboRok>" and "Month:<cboMesic>", each word with its first letter in upper case.
QString ListYearText(const ListExportContext& context);
QString ListMonthText(const ListExportContext& context);
// What a check looks for: "Refueled: > <tank> <unit>", "AverageCons: <average> <unit> +-<n>%";
// empty in the other modes. Its label ("Refueled", "AverageCons") and value ("> <tank> <unit>",
// "<average> <unit> +-<n>%") apart.
QString ListCheckLabel(const ListExportContext& context);
QString ListCheckValue(const ListExportContext& context);
QString ListCheckText(const ListExportContext& context);

// The TXT file's lines before its closing lines: the title block by the list's mode, the header
// line and one line per row, in the list's order.
QStringList TxtExportLines(const ListExportContext& context, const std::vector<TTankovani>& rows,
                           const LongOperation::RowProgress& progress = {});

} // namespace Refuelling
