#include "refuelling/RefuellingExcelCommands.h"

#include <QIODevice>

#include "core/Clock.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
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

const ExportOutcome kWorkbookOutcome{ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateFile"}};

// The progress of a workbook's rows on the worker: the share of them done, with the text the
// workbook gives, and the stop between rows.
ExcelProgress rowSteps(qsizetype rows)
{
    return [done = qint64(0), total = qint64(rows)](const QString& text) mutable {
        LongOperation::Part().at(double(done++) / double(total), text);
    };
}

} // namespace

void mmExportExcelClick()
{
    const ShownList list = shownList();
    if (!list)
        return;
    const ListExportContext context = contextOf(list);
    const std::vector<TTankovani> rows = list.rows();
    const QDateTime now = Now();
    WriteExport(
        nullptr, listExportName(list.vehicle, QStringLiteral("xlsx"), true),
        [&](QIODevice& device) { ListWorkbook(context, rows, now, rowSteps(rows.size()))->write(device); },
        kWorkbookOutcome);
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
    const int vehicleId = main->currentVehicleId();
    const ListPeriod period = view->period();
    const QDateTime now = Now();
    ExportName name;
    name.title = Preloz("Other", "ExtendedRefuelingLogOf");
    name.vehicle = title.vehicle;
    name.stamp = now;
    name.extension = QStringLiteral("xlsx");
    // The rows are read first, on the work's own connection: data that cannot be read makes no
    // file, nor its folder.
    std::vector<ExtendedRefuelling> rows;
    if (!Acting::Run(
            QStringLiteral("CantObtainData"), [&] { rows = ReadExtendedRefuellings(vehicleId, period); },
            Acting::AsLongWork{nullptr, Preloz("Dialogs", "ExportingData")}))
        return;
    WriteExport(
        nullptr, name,
        [&](QIODevice& device) {
            ExtendedWorkbook(title, rows, now, rowSteps(qsizetype(rows.size())))->write(device);
        },
        kWorkbookOutcome);
}

// Whether a program opens Excel files here, and which.
void mmMamExcelClick()
{
    const QString program = AssociatedProgramName(QStringLiteral("Excel.Application"));
    if (program.isEmpty())
        ShowWarning(Preloz("Other", "ExcelIsNotInstalledOnPC"));
    else
        ShowInfo(FillPlaceholders(Preloz("Other", "ExcelIsInstalledOnPC"), QStringList{program}));
}

} // namespace Refuelling
