#include "refuelling/RefuellingExportCommands.h"

#include <exception>
#include <memory>

#include <QIODevice>
#include <QUrl>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/TextAid.h"
#include "gui/CommandRules.h"
#include "gui/ExportWriting.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/ReportPrinting.h"
#include "gui/ReportTemplateSlot.h"
#include "output/CsvWriter.h"
#include "output/ExportFiles.h"
#include "output/ReportRenderer.h"
#include "output/TextExport.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingListExport.h"
#include "refuelling/RefuellingReport.h"
#include "refuelling/TfmFiltrHlavni.h"

namespace Refuelling
{

const std::vector<TTankovani>& ShownList::rows() const
{
    return view->listModel()->rows();
}

ShownList shownList()
{
    ShownList list;
    list.main = mainWindow();
    if (!list.main)
        return {};
    auto* view = qobject_cast<MainListView*>(list.main->mainListWidget());
    list.vehicle = list.main->currentVehicleText();
    if (!view || view->listModel()->rows().empty() || list.vehicle.isEmpty())
        return {};
    list.view = view;
    return list;
}

ListExportContext contextOf(const ShownList& list)
{
    const AppContext& ctx = appContext();
    ListExportContext context;
    context.mode = ctx.ListMode;
    context.vehicle = list.vehicle;
    context.year = list.view->yearText();
    context.month = list.view->monthText();
    if (const TfmFiltrHlavni* filter = ExistingProgramWindow<TfmFiltrHlavni>())
        context.filter = filter->conditions();
    const VehicleStatus status = list.main->vehicleStatus();
    context.tankVolume = status.tankVolume;
    context.quickConsumption = status.quickConsumption;
    context.suspiciousDeviation = list.view->suspiciousDeviation();
    return context;
}

ExportName listExportName(const QString& vehicle, const QString& extension, bool bracketsAsParentheses)
{
    ExportName name;
    name.title = Preloz("Other", "RefuelingLogOf");
    name.vehicle = vehicle;
    name.bracketsAsParentheses = bracketsAsParentheses;
    name.stamp = Now();
    name.extension = extension;
    return name;
}

void mmExportCSVClick()
{
    const ShownList list = shownList();
    if (!list)
        return;
    const std::vector<TTankovani>& rows = list.rows();
    WriteExport(listExportName(list.vehicle, QStringLiteral("csv"), false),
                [&rows](QIODevice& device) {
                    CsvWriter csv(device);
                    csv.writeRow(ListExportCaptions());
                    for (const TTankovani& row : rows)
                        csv.writeRow(ListExportFields(row));
                    csv.flush();
                },
                {ExportOpens::Folder, LangKey{"Dialogs", "CSVCreatedSaved"},
                 LangKey{"Dialogs", "CantCreateCSVFile"}});
}

void mmExportTXTClick()
{
    const ShownList list = shownList();
    if (!list)
        return;
    const ListExportContext context = contextOf(list);
    const std::vector<TTankovani>& rows = list.rows();
    WriteExport(listExportName(list.vehicle, QStringLiteral("txt"), false),
                [&](QIODevice& device) {
                    device.write(TextFileBytes(TxtExportLines(context, rows) + ClosingLines(Now())));
                },
                {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateTXTFile"}});
}

namespace
{

enum class ReportTarget { Preview, Pdf };

// The print (a preview to print from) and the PDF of the list; a failure is shown and opens
// nothing.
void runReport(ReportTemplateSlot& slot, ReportTarget target)
{
    const ShownList list = shownList();
    if (!list)
        return;
    const bool pdf = target == ReportTarget::Pdf;
    MainWindowApi& main = *list.main;
    main.ZobrazPanel(pdf ? Preloz("Dialogs", "ExportingData") : Preloz("Dialogs", "Printing"));
    QString path;
    try {
        const ReportDefinition& definition = slot.choose(main.widget());
        const ListExportContext context = contextOf(list);
        const RefuellingReportTexts texts = RefuellingReportHeading(context);
        const std::vector<TTankovani>& rows = list.rows();
        const ReportDocument document =
            LayoutReport(definition, RefuellingReportData(rows),
                         RefuellingReportVariables(texts, qsizetype(rows.size()), context.quickConsumption));
        if (!pdf) {
            main.SkryjPanel();
            ReportRenderer::preview(document, main.widget());
            return;
        }
        path = ExportFilePath(listExportName(list.vehicle, QStringLiteral("pdf"), true));
        ReportRenderer::writePdf(document, path, texts.heading);
    } catch (const std::exception& e) {
        main.SkryjPanel();
        if (pdf)
            ShowStandardError(QStringLiteral("CantExportPDF"), e);
        else
            ShowStandardError(QStringLiteral("CantPrintRecords"), e);
        return;
    }
    main.SkryjPanel();
    platform().openUrl(QUrl::fromLocalFile(path));
}

} // namespace

ListReportCommands listReportCommands()
{
    auto slot = std::make_shared<ReportTemplateSlot>(
        RefuellingReportDefinition(), QStringList{QStringLiteral("tankovani*.vrep")},
        QStringList{QStringLiteral("fueling*.vrep"), QStringLiteral("refueling*.vrep")});
    return {[slot] { runReport(*slot, ReportTarget::Preview); },
            [slot] { runReport(*slot, ReportTarget::Pdf); }};
}

} // namespace Refuelling
