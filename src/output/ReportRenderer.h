#pragma once

#include <functional>

#include <QImage>
#include <QString>

#include "output/ReportLayout.h"

class QIODevice;
class QPagedPaintDevice;
class QPrinter;
class QWidget;
struct ExportName;

// Paints laid-out reports. The preview, the printer and the PDF file all go through paint(), so
// what the preview shows is what prints and what the file holds.
namespace ReportRenderer
{

// Every page of the document onto a printer or PDF writer whose page layout is the report's
// (the painter's origin at the top left of the printable area). Throws FileError when the
// device cannot be painted on.
void paint(const ReportDocument& document, QPagedPaintDevice& device);

// A PDF file (version 1.6): Title and Subject the heading, Author and Creator "Vozlog " and the
// version. Written whole or not at all: an existing file is replaced, or kept when the new one
// cannot be written. Throws FileError when it cannot be written.
void writePdf(const ReportDocument& document, const QString& path, const QString& heading);
// The same PDF onto a device (an export's file), whole. Throws FileError.
void writePdf(const ReportDocument& document, QIODevice& device, const QString& heading);

// The PDF as an export of the lists (WriteExport): named in the export folder, written whole and
// opened; a failure shows the standard error box with `failureKey` (section "Dialogs") and opens
// nothing. `whenWritten` runs once the write has ended, before any box. Returns the file written,
// empty after a failure.
QString exportPdf(const ReportDocument& document, const QString& heading, const ExportName& name,
                  const char* failureKey, const std::function<void()>& whenWritten = {});

// Prints on the printer as it is set up, after giving it the report's page layout.
void print(const ReportDocument& document, QPrinter& printer);

// The preview window with printing, zoom, page set-up and page navigation, shown modally
// through the platform's dialog seam; returns the dialog's result. A failure while the dialog
// paints closes it and is thrown here.
// How the preview first shows its page.
enum class PreviewZoom {
    Fit,        // the preview dialog's own choice
    ActualSize, // 100 %
};
int preview(const ReportDocument& document, QWidget* parent, PreviewZoom zoom = PreviewZoom::Fit);

// One page (from 0) as an image of the whole sheet at `dpi`, on white.
QImage renderPage(const ReportDocument& document, int page, int dpi);

} // namespace ReportRenderer
