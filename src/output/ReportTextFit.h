#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include "output/ReportDefinition.h"

// Fits report texts into their cells. The layout fits every text here and the renderer paints it
// in the same font, so the preview, the printer and the PDF show the same lines.

// The font a report text is painted and measured in. Reports name "Arial"; Debian has its
// metric twin, so columns keep their widths.
QFont ReportPaintFont(const ReportFont& font, bool bold);

// Measures texts at the PDF writer's and the printer's resolution (1200 dpi) and leaves room for
// other resolutions: a font's pixel size is rounded to whole pixels, so the same text is a few per
// cent wider or narrower on a screen or a 300 dpi printer.
class ReportTextFitter
{
public:
    ReportTextFitter();

    // The width a text may take in a cell `cellWidth` mm wide: a few per cent and a little more
    // are kept free for the resolutions that paint it wider, and as a gap to the next cell.
    static double usableWidthMm(double cellWidth);

    double widthMm(const QFont& font, const QString& text) const;
    // How far apart wrapped lines stand.
    double lineHeightMm(const QFont& font) const;
    // The text on one line, cut short with "…" when it does not fit; line breaks become blanks.
    QString elide(const QFont& font, const QString& text, double cellWidth) const;
    // The text broken into lines that fit, at word boundaries where it can; at most `maxLines`,
    // the last of them cut short with "…" when the text goes on.
    QStringList wrap(const QFont& font, const QString& text, double cellWidth, int maxLines) const;

private:
    double toMm(double pixels) const;
    QImage m_device; // only its resolution is used
};
