#pragma once

#include <functional>

#include <QString>

#include "output/ReportLayout.h"

class QPrinter;
class QWidget;
struct ExportName;

// The renderer's way to the user: the printer, the preview window and the PDF export with its
// boxes. Painting itself is output/ReportRenderer.h's paint(), onto whatever device these give it.
namespace ReportRenderer
{

// The PDF as an export of the lists (WriteExport): named in the export folder, written whole and
// opened; a failure shows the standard error box with `failureKey` (section "Dialogs") and opens
// nothing. `whenWritten` runs once the write has ended, before any box. Returns the file written,
// empty after a failure.
QString exportPdf(const ReportDocument& document, const QString& heading, const ExportName& name,
                  const char* failureKey, const std::function<void()>& whenWritten = {});

// Prints on the printer as it is set up, after giving it the report's page layout.
void print(const ReportDocument& document, QPrinter& printer);

// How the preview first shows its page.
enum class PreviewZoom {
    Fit,        // the preview dialog's own choice
    ActualSize, // 100 %
};
// The preview window with printing, zoom, page set-up and page navigation, shown modally
// through the platform's dialog seam; returns the dialog's result. A failure while the dialog
// paints closes it and is thrown here.
int preview(const ReportDocument& document, QWidget* parent, PreviewZoom zoom = PreviewZoom::Fit);

} // namespace ReportRenderer
