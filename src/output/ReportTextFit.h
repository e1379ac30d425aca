#pragma once

#include <map>
#include <utility>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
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

    // Texts in an item's font (ReportPaintFont), regular or bold.
    // How far apart wrapped lines stand.
    double lineHeightMm(const ReportFont& font, bool bold) const;
    // The text on one line, cut short with "…" when it does not fit; line breaks become blanks.
    QString elide(const ReportFont& font, bool bold, const QString& text, double cellWidth) const;
    // The text broken into lines that fit, at word boundaries where it can; at most `maxLines`,
    // the last of them cut short with "…" when the text goes on.
    QStringList wrap(const ReportFont& font, bool bold, const QString& text, double cellWidth,
                     int maxLines) const;

private:
    struct Measure {
        QFont font;
        QFontMetricsF metrics;
        // The advance of each character of the Latin scripts on its own: their sum is a text's
        // width without kerning, which in the report fonts narrows a text rather than widens it
        // (and a cell keeps some play besides), so a text whose sum fits needs no shaping at all;
        // most of a report's texts fit.
        std::vector<double> advances;
        bool fits(const QString& text, double width) const;
    };
    // Every row of a report measures its texts in the same few fonts: each font is made and
    // measured once, by the item font it belongs to (which outlives the fitter's run).
    const Measure& measure(const ReportFont& font, bool bold) const;

    QImage m_device; // only its resolution is used
    mutable std::map<std::pair<const ReportFont*, bool>, Measure> m_measures;
};
