/*
 * Sends a report to a printer or to a modal preview, giving the device the definition's page
 * layout before painting. The preview paints through the dialog's paintRequested signal, which can
 * fire many times. The first exception is stored and closes the dialog, later requests are
 * skipped, and the exception is rethrown after execDialog returns.
 */
#include "gui/ReportPrinting.h"

#include <exception>

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "core/TextAid.h"
#include "gui/Platform.h"
#include "output/ReportDefinition.h"
#include "output/ReportRenderer.h"

namespace ReportRenderer
{

void print(const ReportDocument& document, QPrinter& printer)
{
    printer.setPageLayout(document.definition->pageLayout());
    paint(document, printer);
}

int preview(const ReportDocument& document, QWidget* parent, PreviewZoom zoom)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(document.definition->pageLayout());
    QPrintPreviewDialog dialog(&printer, parent);
    if (zoom == PreviewZoom::ActualSize) {
        auto* view = dialog.findChild<QPrintPreviewWidget*>();
        Q_ASSERT(view);
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        // CustomZoom with a factor of 1.0 shows the page at actual size instead of the dialog's
        // own fit.
        view->setZoomFactor(1.0);
    }
    // A failure while the dialog paints must not leave through Qt's event loop: the dialog
    // closes and the caller gets the error.
    std::exception_ptr failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        if (failure)
            return;
        try {
            paint(document, *target);
        } catch (...) {
            failure = std::current_exception();
            dialog.reject();
        }
    });
    const int result = platform().execDialog(&dialog);
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

} // namespace ReportRenderer
