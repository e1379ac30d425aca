/*
 * Prints the maintenance list snapshot, or exports it as a PDF, using the report template of its
 * kind. Printing lays the report out as cancellable long work and then opens the preview. The PDF
 * path chooses the template first. WriteExport then drives a writer whose layout fills the first
 * half of the progress and whose painting fills the rest.
 */
#include "maintenance/ListPrint.h"

#include <QIODevice>

#include "core/Clock.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/ExportWriting.h"
#include "gui/LongWork.h"
#include "gui/Platform.h"
#include "gui/ReportPrinting.h"
#include "output/ExportFiles.h"
#include "output/ReportRenderer.h"

namespace Maintenance
{

namespace
{

// Of a PDF's work the layout of the rows takes about half, the painting of its pages the rest.
constexpr double kPdfLayoutShare = 0.5;

} // namespace

void PrintList(QWidget* window, const PrintSnapshot& snapshot)
{
    // An empty list produces no report, no preview and no message.
    if (snapshot.rows.isEmpty())
        return;
    Acting::Run(QStringLiteral("CantPrintRecords"), [&] {
        // The template is chosen inside Run, so a failure to get it is reported as
        // CantPrintRecords.
        const ReportDefinition& definition = MaintenanceTemplateSlot(snapshot.kind).choose(window);
        ReportDocument document;
        // A false result means the work was stopped, and the preview is then skipped quietly.
        if (!LongWork::run(
                window, Preloz("Dialogs", "Printing"),
                [&] { document = LayoutMaintenanceReport(definition, snapshot, LongOperation::rowSteps()); },
                LongWork::Attach::None))
            return;
        ReportRenderer::preview(document, window);
    });
}

QString ExportListPdf(QWidget* window, const PrintSnapshot& snapshot)
{
    if (snapshot.rows.isEmpty())
        return {};
    const ReportDefinition* definition = nullptr;
    // The template is chosen before WriteExport, so a failure here returns an empty name and no
    // file is started.
    if (!Acting::Run(QStringLiteral("CantExportPDF"),
                     [&] { definition = &MaintenanceTemplateSlot(snapshot.kind).choose(window); }))
        return {};
    const QString heading = MaintenanceReportHeading(snapshot);
    return WriteExport(window, MaintenancePdfName(snapshot, Now()),
                       [&](QIODevice& device) {
                           // The layout reports its steps over progress 0 to 0.5. The Part is then
                           // moved to 0.5, so the painting fills the rest of the progress.
                           const ReportDocument document = LayoutMaintenanceReport(
                               *definition, snapshot, LongOperation::rowSteps(0, kPdfLayoutShare));
                           LongOperation::Part().at(kPdfLayoutShare);
                           ReportRenderer::writePdf(document, device, heading);
                       },
                       {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantExportPDF"}});
}

} // namespace Maintenance
