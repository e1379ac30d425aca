#pragma once

#include <QImage>
#include <QString>

#include "output/ReportLayout.h"

class QIODevice;
class QPagedPaintDevice;

// Paints laid-out reports. The preview, the printer (gui/ReportPrinting.h) and the PDF file all go
// through paint(), so what the preview shows is what prints and what the file holds.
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

// One page (from 0) as an image of the whole sheet at `dpi`, on white.
QImage renderPage(const ReportDocument& document, int page, int dpi);

} // namespace ReportRenderer
