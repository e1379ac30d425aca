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

// Told the progress text before each data row.
using ExcelProgress = std::function<void(const QString& text)>;

// The list as it is shown, on one sheet named after the vehicle: the title block by the list's
// mode, the header row, one row per list row in the list's order with real numbers and dates,
// the marked rows in red, and the closing lines created at `createdOn`.
std::unique_ptr<XlsxWorkbook> ListWorkbook(const ListExportContext& context,
                                           const std::vector<TTankovani>& rows, const QDateTime& createdOn,
                                           const ExcelProgress& progress = {});

// One refuelling of the extended export with the names of what it refers to; a missing one is
// empty, and a missing driver leaves `driver` a single blank.
struct ExtendedRefuelling {
    QDate date;
    int odometer = 0;
    double litres = 0;
    double pricePerLitre = 0;
    double total = 0;
    QString payment;
    QString driver; // first name, blank, surname
    QString fuel;
    QString station;
    QString note;
};

// The vehicle's refuellings in the period (a year of 0 is every year, a month of 0 the whole
// year), by date and odometer. Throws DatabaseError.
std::vector<ExtendedRefuelling> ReadExtendedRefuellings(int vehicleId, const ListPeriod& period);

// The extended export's texts besides its rows: the vehicle as shown, the year and month as the
// main window shows them.
struct ExtendedExportTitle {
    QString vehicle;
    QString year;
    QString month;
};

// The refuellings with their payment, driver, fuel and station, on one sheet named after the
// vehicle: the title, the header row, one row each with real dates and numbers, and the closing
// lines created at `createdOn`.
std::unique_ptr<XlsxWorkbook> ExtendedWorkbook(const ExtendedExportTitle& title,
                                               const std::vector<ExtendedRefuelling>& rows,
                                               const QDateTime& createdOn,
                                               const ExcelProgress& progress = {});

} // namespace Refuelling
