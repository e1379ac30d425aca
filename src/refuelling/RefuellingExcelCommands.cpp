#include "refuelling/RefuellingExcelCommands.h"

#include <exception>

#include <QCoreApplication>
#include <QIODevice>

#include "core/Clock.h"
#include "core/TextAid.h"
#include "gui/BusyNotice.h"
#include "gui/DesktopPrograms.h"
#include "gui/ExportWriting.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "output/ExportFiles.h"
#include "output/XlsxWriter.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingExcelExport.h"
#include "refuelling/RefuellingExportCommands.h"
#include "refuelling/TfmExtExcelExport.h"

namespace Refuelling
{

namespace
{

// Writes a built workbook as an export file and opens it after a good write.
void saveAndOpen(const ExportName& name, const XlsxWorkbook& book)
{
    WriteExport(name, [&book](QIODevice& device) { book.write(device); },
                {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateFile"}});
}

} // namespace

void mmExportExcelClick()
{
    const ShownList list = shownList();
    if (!list)
        return;
    MainBusyNotice busy(Preloz("Dialogs", "ExportingData"));
    const std::unique_ptr<XlsxWorkbook> book =
        ListWorkbook(contextOf(list), list.rows(), Now(), [&busy](const QString& text) { busy.show(text); });
    saveAndOpen(listExportName(list.vehicle, QStringLiteral("xlsx"), true), *book);
}

// The vehicle's refuellings in the main window's year and month, after the options window.
void mmExportExcelExtendedClick()
{
    MainWindowApi* main = mainWindow();
    if (!main || main->currentVehicleIndex() < 0)
        return;
    auto* view = qobject_cast<MainListView*>(main->mainListWidget());
    if (!view)
        return;
    TfmExtExcelExport options(main->widget());
    if (execModal(&options) != QDialog::Accepted)
        return;

    const ExtendedExportTitle title{main->currentVehicleText(), view->yearText(), view->monthText()};
    MainBusyNotice busy(Preloz("Dialogs", "ExportingData"));
    std::vector<ExtendedRefuelling> rows;
    try {
        rows = ReadExtendedRefuellings(main->currentVehicleId(), view->period());
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    const std::unique_ptr<XlsxWorkbook> book =
        ExtendedWorkbook(title, rows, Now(), [&busy](const QString& text) { busy.show(text); });
    ExportName name;
    name.title = Preloz("Other", "ExtendedRefuelingLogOf");
    name.vehicle = title.vehicle;
    name.stamp = Now();
    name.extension = QStringLiteral("xlsx");
    saveAndOpen(name, *book);
}

// Whether a program opens Excel files here, and which.
void mmMamExcelClick()
{
    const QString program = AssociatedProgramName(QStringLiteral("Excel.Application"));
    if (program.isEmpty())
        ShowWarning(Preloz("Other", "ExcelIsNotInstalledOnPC"));
    else
        ShowInfo(DelphiFormat(Preloz("Other", "ExcelIsInstalledOnPC"), QStringList{program}));
}

} // namespace Refuelling
