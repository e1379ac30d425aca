/*
 * Collects the rows and the context the main list shows and turns them into CSV, TXT,
 * print-preview and PDF exports. Every command first calls shownList and returns silently when it
 * gives an empty ShownList. The TXT and report commands then call contextOf to gather the mode,
 * period texts, filter conditions and check values. Each file export passes listExportName's name
 * and a callback to WriteExport, and the callback writes into the device it is given. Both report
 * commands keep the one ReportTemplateSlot that listReportCommands creates.
 */
#include "refuelling/RefuellingExportCommands.h"

#include <memory>

#include <QBuffer>
#include <QIODevice>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/CommandRules.h"
#include "gui/ExportWriting.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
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
#include "refuelling/VehicleLogState.h"
#include "store/Database.h"

namespace Refuelling
{

const std::vector<TTankovani>& ShownList::rows() const
{
    // This is a reference into the model, and the commands copy it into a local vector before
    // exporting.
    return view->listModel()->rows();
}

ShownList shownList()
{
    // Every failed check returns a default ShownList, whose null view makes it false, even though
    // `main` was already set here.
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
    const VehicleLogState& log = list.view->log();
    ListExportContext context;
    context.mode = log.mode();
    context.vehicle = list.vehicle;
    context.year = list.view->yearText();
    context.month = list.view->monthText();
    // The filter conditions are taken only while a filter window exists; otherwise the context
    // keeps its default filter.
    if (const TfmFiltrHlavni* filter = ExistingProgramWindow<TfmFiltrHlavni>())
        context.filter = filter->conditions();
    const VehicleStatus status = log.vehicleStatus();
    context.tankVolume = status.tankVolume;
    context.quickConsumption = status.quickConsumption;
    context.suspiciousDeviation = log.suspiciousDeviation();
    return context;
}

ExportName listExportName(const QString& vehicle, const QString& extension, bool bracketsAsParentheses)
{
    ExportName name;
    name.title = Preloz("Other", "RefuelingLogOf");
    name.vehicle = vehicle;
    name.bracketsAsParentheses = bracketsAsParentheses;
    // The stamp is the time the name is built. The TXT export's closing lines use a separate Now()
    // taken before this.
    name.stamp = Now();
    name.extension = extension;
    return name;
}

void mmExportCSVClick()
{
    const ShownList list = shownList();
    if (!list)
        return;
    const std::vector<TTankovani> rows = list.rows();
    WriteExport(nullptr, listExportName(list.vehicle, QStringLiteral("csv"), false),
                [&rows](QIODevice& device) {
                    // The step is told the rows done and the total before each row is written.
                    const LongOperation::RowProgress step = LongOperation::rowSteps();
                    CsvWriter csv(device);
                    csv.writeRow(ListExportCaptions());
                    const qint64 total = qint64(rows.size());
                    for (qint64 done = 0; done < total; ++done) {
                        step(done, total);
                        csv.writeRow(ListExportFields(rows[size_t(done)]));
                    }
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
    const std::vector<TTankovani> rows = list.rows();
    const QDateTime now = Now();
    WriteExport(nullptr, listExportName(list.vehicle, QStringLiteral("txt"), false),
                [&](QIODevice& device) {
                    device.write(TextFileBytes(TxtExportLines(context, rows, LongOperation::rowSteps()) +
                                               ClosingLines(now)));
                },
                {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateTXTFile"}});
}

namespace
{

enum class ReportTarget { Preview, Pdf };

// The print (a preview to print from) and the PDF of the list; a failure is shown and opens
// nothing. The report is laid out, and the PDF written, as long work; the preview shows after.
void runReport(ReportTemplateSlot& slot, ReportTarget target)
{
    const ShownList list = shownList();
    if (!list)
        return;
    const bool pdf = target == ReportTarget::Pdf;
    MainWindowApi& main = *list.main;
    const QString failure = pdf ? QStringLiteral("CantExportPDF") : QStringLiteral("CantPrintRecords");
    Acting::Run(failure, [&] {
        // The template is chosen inside Acting::Run, so a failure there is shown under the same
        // failure key as the rest of the report.
        const ReportDefinition& definition = slot.choose(main.widget());
        const ListExportContext context = contextOf(list);
        const RefuellingReportTexts texts = RefuellingReportHeading(context);
        const std::vector<TTankovani> rows = list.rows();
        const ReportVariables variables = RefuellingReportVariables(texts, rows, context.quickConsumption);
        if (pdf) {
            WriteExport(nullptr, listExportName(list.vehicle, QStringLiteral("pdf"), true),
                        [&](QIODevice& device) {
                            // Painting the pages is the rest of the work.
                            const double layout = 0.8;
                            const ReportDocument document =
                                LayoutReport(definition, RefuellingReportData(rows), variables,
                                             LongOperation::rowSteps(0, layout));
                            LongOperation::progress(layout);
                            ReportRenderer::writePdf(document, device, texts.heading);
                        },
                        {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantExportPDF"}});
            // The PDF branch returns here, so it never also opens the preview.
            return;
        }
        ReportDocument document;
        // The preview opens only when the long work returns true.
        if (!LongWork::run(
                nullptr, Preloz("Dialogs", "Printing"),
                [&] {
                    document = LayoutReport(definition, RefuellingReportData(rows), variables,
                                            LongOperation::rowSteps());
                },
                LongWork::Attach::None))
            return;
        ReportRenderer::preview(document, main.widget());
    });
}

} // namespace

ListReportCommands listReportCommands()
{
    // Both closures capture the same shared slot, so a template chosen through one command is used
    // by the other while either closure lives.
    auto slot = std::make_shared<ReportTemplateSlot>(
        RefuellingReportDefinition(), QStringList{QStringLiteral("tankovani*.vrep")},
        QStringList{QStringLiteral("fueling*.vrep"), QStringLiteral("refueling*.vrep")});
    return {[slot] { runReport(*slot, ReportTarget::Preview); },
            [slot] { runReport(*slot, ReportTarget::Pdf); }};
}

} // namespace Refuelling
