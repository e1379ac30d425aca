#include "output/ReportTextFit.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QTextLayout>

namespace
{

constexpr int kReferenceDpi = 1200;
// Pixel sizes round to whole pixels: at 96 dpi and up the widths of 6.75 to 10 pt texts differ
// by less than 3 % from the reference; the rest is a gap so that two cells never touch.
constexpr double kWidthShare = 0.97;
constexpr double kGapMm = 0.4;
constexpr double kLinePitch = 1.1;
// The characters whose advances are kept in a table: Latin-1 and Latin Extended-A and -B.
constexpr char16_t kTabledCharacters = 0x250;

bool breaksLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

double toPixels(double mm)
{
    return mm / kMmPerInch * kReferenceDpi;
}

QString oneLine(QString text)
{
    // Most texts hold no break: they are left as they are, uncopied.
    if (std::none_of(text.cbegin(), text.cend(),
                     [](QChar c) { return breaksLine(c) || c == QLatin1Char('\t'); }))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text)
        if (breaksLine(c) || c == QLatin1Char('\t'))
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

bool ReportTextFitter::Measure::fits(const QString& text, double width) const
{
    double sum = 0;
    for (const QChar c : text) {
        if (c.unicode() >= kTabledCharacters || c.category() == QChar::Mark_NonSpacing)
            return metrics.horizontalAdvance(text) <= width;
        sum += advances[c.unicode()];
    }
    return sum <= width || metrics.horizontalAdvance(text) <= width;
}

const ReportTextFitter::Measure& ReportTextFitter::measure(const ReportFont& font, bool bold) const
{
    const auto key = std::make_pair(&font, bold);
    auto found = m_measures.find(key);
    if (found == m_measures.end()) {
        const QFont painted = ReportPaintFont(font, bold);
        Measure made{painted, QFontMetricsF(painted, &m_device), {}};
        made.advances.resize(kTabledCharacters);
        for (char16_t c = 0; c < kTabledCharacters; ++c)
            made.advances[c] = made.metrics.horizontalAdvance(QChar(c));
        found = m_measures.emplace(key, std::move(made)).first;
    }
    return found->second;
}

double ReportTextFitter::lineHeightMm(const ReportFont& font, bool bold) const
{
    // A little more than the font's own spacing: accents over capitals (Ž, Ř) then keep clear of
    // the descenders of the line above.
    return measure(font, bold).metrics.lineSpacing() / kReferenceDpi * kMmPerInch * kLinePitch;
}

QString ReportTextFitter::elide(const ReportFont& font, bool bold, const QString& text,
                                double cellWidth) const
{
    const QString line = oneLine(text);
    const Measure& measured = measure(font, bold);
    const double width = toPixels(usableWidthMm(cellWidth));
    if (measured.fits(line, width))
        return line;
    return measured.metrics.elidedText(line, Qt::ElideRight, width);
}

QStringList ReportTextFitter::wrap(const ReportFont& font, bool bold, const QString& text, double cellWidth,
                                   int maxLines) const
{
    const Measure& measured = measure(font, bold);
    const double width = toPixels(usableWidthMm(cellWidth));
    // Most texts of a row are one line that fits.
    if (measured.fits(text, width) && std::none_of(text.cbegin(), text.cend(), breaksLine))
        return {text.trimmed()};
    QString paragraphs = text;
    paragraphs.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    paragraphs.replace(QLatin1Char('\n'), QChar::LineSeparator);
    paragraphs.replace(QLatin1Char('\r'), QChar::LineSeparator);

    QTextLayout layout(paragraphs, measured.font, &m_device);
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
        const QFontMetricsF& metrics = measured.metrics;
        QString cut = metrics.elidedText(last, Qt::ElideRight, width);
        if (!cut.endsWith(QChar(0x2026))) // the joined rest fitted only thanks to joining
            cut = metrics.elidedText(last + QChar(0x2026), Qt::ElideRight, width);
        lines.last() = cut;
    }
    return lines;
}
