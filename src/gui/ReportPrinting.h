#pragma once

#include "output/ReportLayout.h"

class QPrinter;
class QWidget;

// The renderer's way to the user: the printer and the preview window. Painting itself is
// output/ReportRenderer.h's paint(), onto whatever device these give it.
namespace ReportRenderer
{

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
