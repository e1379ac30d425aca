#include "maintenance/ListPrint.h"

#include <QUrl>

#include "core/Clock.h"
#include "core/TextAid.h"
#include "gui/BusyNotice.h"
#include "gui/DocumentSlotControls.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ReportPrinting.h"
#include "output/ExportFiles.h"
#include "output/ReportRenderer.h"

namespace Maintenance
{

void PrintList(QWidget* window, const PrintSnapshot& snapshot)
{
    if (snapshot.rows.isEmpty())
        return;
    BusyScope busy(BusyPanel::of(window), Preloz("Dialogs", "Printing"));
    try {
        const ReportDefinition& definition = MaintenanceTemplateSlot(snapshot.kind).choose(window);
        const ReportDocument document = LayoutMaintenanceReport(definition, snapshot);
        busy.hide();
        ReportRenderer::preview(document, window);
    } catch (const std::exception& e) {
        busy.hide();
        ShowStandardError(QStringLiteral("CantPrintRecords"), e);
    }
}

QString ExportListPdf(QWidget* window, const PrintSnapshot& snapshot)
{
    if (snapshot.rows.isEmpty())
        return {};
    QString path;
    {
        BusyScope busy(BusyPanel::of(window), Preloz("Dialogs", "ExportingData"));
        try {
            const ReportDefinition& definition = MaintenanceTemplateSlot(snapshot.kind).choose(window);
            const ReportDocument document = LayoutMaintenanceReport(definition, snapshot);
            path = ExportFilePath(MaintenancePdfName(snapshot, Now()));
            ReportRenderer::writePdf(document, path, MaintenanceReportHeading(snapshot));
        } catch (const std::exception& e) {
            busy.hide();
            ShowStandardError(QStringLiteral("CantExportPDF"), e);
            return {};
        }
    }
    platform().openUrl(QUrl::fromLocalFile(path));
    return path;
}

} // namespace Maintenance
