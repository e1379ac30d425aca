#include "maintenance/ListPrint.h"

#include <QLabel>
#include <QUrl>

#include "core/Clock.h"
#include "core/TextAid.h"
#include "gui/DocumentSlotControls.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ReportPrinting.h"
#include "output/ExportFiles.h"
#include "output/ReportRenderer.h"

namespace Maintenance
{

namespace
{

// The window's busy notice, made at its first use.
class BusyPanel
{
public:
    BusyPanel(QWidget* window, const char* textKey)
    {
        m_panel = window->findChild<QLabel*>(QStringLiteral("Panel"), Qt::FindDirectChildrenOnly);
        if (!m_panel)
            m_panel = NewBusyPanel(window);
        ShowBusyPanel(m_panel, Preloz("Dialogs", textKey));
    }
    ~BusyPanel() { hide(); }
    BusyPanel(const BusyPanel&) = delete;
    BusyPanel& operator=(const BusyPanel&) = delete;
    void hide() { m_panel->hide(); }

private:
    QLabel* m_panel = nullptr;
};

} // namespace

void PrintList(QWidget* window, const PrintSnapshot& snapshot)
{
    if (snapshot.rows.isEmpty())
        return;
    BusyPanel busy(window, "Printing");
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
        BusyPanel busy(window, "ExportingData");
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
