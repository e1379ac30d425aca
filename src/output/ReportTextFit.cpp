#include "output/ReportTextFit.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QTextLayout>

namespace
{

constexpr double kMmPerInch = 25.4;
constexpr int kReferenceDpi = 1200;
// Pixel sizes round to whole pixels: at 96 dpi and up the widths of 6.75 to 10 pt texts differ
// by less than 3 % from the reference; the rest is a gap so that two cells never touch.
constexpr double kWidthShare = 0.97;
constexpr double kGapMm = 0.4;
constexpr double kLinePitch = 1.1;

QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

QFont ReportPaintFont(const ReportFont& font, bool bold)
{
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(substituted);
    QFont result(font.family);
    result.setPointSizeF(font.size);
    result.setBold(bold);
    result.setItalic(font.italic);
    return result;
}

ReportTextFitter::ReportTextFitter() : m_device(1, 1, QImage::Format_RGB32)
{
    const int dotsPerMetre = qRound(kReferenceDpi / kMmPerInch * 1000);
    m_device.setDotsPerMeterX(dotsPerMetre);
    m_device.setDotsPerMeterY(dotsPerMetre);
}

double ReportTextFitter::usableWidthMm(double cellWidth)
{
    return std::max(0.0, cellWidth * kWidthShare - kGapMm);
}

double ReportTextFitter::toMm(double pixels) const
{
    return pixels / kReferenceDpi * kMmPerInch;
}

double ReportTextFitter::widthMm(const QFont& font, const QString& text) const
{
    return toMm(QFontMetricsF(font, &m_device).horizontalAdvance(text));
}

double ReportTextFitter::lineHeightMm(const QFont& font) const
{
    // A little more than the font's own spacing: accents over capitals (Ž, Ř) then keep clear of
    // the descenders of the line above.
    return toMm(QFontMetricsF(font, &m_device).lineSpacing()) * kLinePitch;
}

QString ReportTextFitter::elide(const QFont& font, const QString& text, double cellWidth) const
{
    const QString line = oneLine(text);
    const QFontMetricsF metrics(font, &m_device);
    const double width = usableWidthMm(cellWidth) / kMmPerInch * kReferenceDpi;
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    return metrics.elidedText(line, Qt::ElideRight, width);
}

QStringList ReportTextFitter::wrap(const QFont& font, const QString& text, double cellWidth,
                                   int maxLines) const
{
    QString paragraphs = text;
    paragraphs.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    paragraphs.replace(QLatin1Char('\n'), QChar::LineSeparator);
    paragraphs.replace(QLatin1Char('\r'), QChar::LineSeparator);
    const double width = usableWidthMm(cellWidth) / kMmPerInch * kReferenceDpi;

    QTextLayout layout(paragraphs, font, &m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << paragraphs.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    for (QString& line : lines) {
        if (line.endsWith(QChar::LineSeparator))
            line.chop(1);
        line = line.trimmed();
    }
    if (lines.isEmpty())
        lines << QString();
    maxLines = std::max(1, maxLines);
    if (lines.size() > maxLines) {
        // The rest joins the last line that shows, which then ends in "…".
        QString last = lines.mid(maxLines - 1).join(QLatin1Char(' '));
        lines.resize(maxLines);
        const QFontMetricsF metrics(font, &m_device);
        QString cut = metrics.elidedText(last, Qt::ElideRight, width);
        if (!cut.endsWith(QChar(0x2026))) // the joined rest fitted only thanks to joining
            cut = metrics.elidedText(last + QChar(0x2026), Qt::ElideRight, width);
        lines.last() = cut;
    }
    return lines;
}
