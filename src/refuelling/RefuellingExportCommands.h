#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "gui/LongWork.h"
#include "refuelling/MainList.h"
#include "refuelling/RefuellingListExport.h"

class MainWindowApi;
class QIODevice;
struct ExportName;
struct ExportOutcome;

// The main list's exports and prints: the CSV and TXT files, the print preview and the PDF file
// of the rows the list shows, in its order and mode.
namespace Refuelling
{

class MainListView;

// The main list with what it shows, or nothing while it shows no row or no vehicle.
struct ShownList {
    MainWindowApi* main = nullptr;
    MainListView* view = nullptr;
    QString vehicle;

    explicit operator bool() const { return view != nullptr; }
    const std::vector<TTankovani>& rows() const;
};

ShownList shownList();
// The list's mode, year and month, filter and check values as the exports show them.
ListExportContext contextOf(const ShownList& list);
// "<RefuelingLogOf> <vehicle> (<now>).<extension>" in the export folder.
ExportName listExportName(const QString& vehicle, const QString& extension, bool bracketsAsParentheses);

// The CSV and TXT files of the list, written to the export folder.
void mmExportCSVClick();
void mmExportTXTClick();

// The print (a preview to print from) and the PDF of the list. The two share one report template
// for as long as they live: a template chosen with Shift serves both.
struct ListReportCommands {
    std::function<void()> print;
    std::function<void()> pdf;
};
ListReportCommands listReportCommands();

} // namespace Refuelling
