/*
 * Draws an A4 PDF into an in-memory buffer through a QPainter on a QPdfWriter at 600 dots per
 * inch, so callers work in millimetres and points and finish() hands back the file's bytes. Each
 * drawing method here turns millimetres into device units with units(). textHeight measures
 * wrapped text against the writer, so heading, paragraph and item can call ensureRoom before
 * drawing and then move y down by what they drew. finish must be the last call.
 */
#include "PdfSheet.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>

#include "Documents.h"

namespace
{

// There are 600 device units per inch, so units() turns 15 mm into 15 × 600 / 25.4 ≈ 354.3 units.
constexpr int Resolution = 600;

} // namespace

// m_writer is built on m_buffer, which works because m_buffer is declared before it. The buffer is
// opened and the page is set with zero margins before the painter begins, so coordinates start at
// the paper's corner.
PdfSheet::PdfSheet(const QString& title) : m_writer(&m_buffer)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setResolution(Resolution);
    m_writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    m_writer.setTitle(title);
    m_writer.setCreator(QStringLiteral("Vozlog"));
    m_painter.begin(&m_writer);
    m_painter.setRenderHint(QPainter::Antialiasing);
}

double PdfSheet::units(double millimetres)
{
    return millimetres * Resolution / 25.4;
}

QRectF PdfSheet::rect(double x, double y, double w, double h) const
{
    return QRectF(units(x), units(y), units(w), units(h));
}

QFont PdfSheet::font(double points, bool bold) const
{
    QFont font(Documents::Font);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

double PdfSheet::textHeight(const QString& text, const QFont& font, double width) const
{
    // Measuring against the writer gives sizes at its 600 dpi rather than at the screen's.
    // QFontMetricsF takes a non-const device, hence the cast in this const method.
    const QFontMetricsF metrics(font, const_cast<QPdfWriter*>(&m_writer));
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, units(width), units(PageHeight)), Qt::TextWordWrap, text);
    // Converts back to millimetres: 600 units are 25.4 mm.
    return bounds.height() * 25.4 / Resolution;
}

double PdfSheet::text(double x, double y, double width, const QString& text, const QFont& font,
                      const QColor& color, Qt::Alignment alignment)
{
    const double height = textHeight(text, font, width);
    m_painter.setFont(font);
    m_painter.setPen(color);
    // The rectangle is 1 mm taller than measured, but only the measured height is returned, so the
    // extra millimetre does not move the callers' y.
    m_painter.drawText(rect(x, y, width, height + 1), int(alignment) | Qt::TextWordWrap, text);
    return height;
}

void PdfSheet::line(double x1, double y1, double x2, double y2, double width, const QColor& color)
{
    m_painter.setPen(QPen(color, units(width)));
    m_painter.drawLine(QPointF(units(x1), units(y1)), QPointF(units(x2), units(y2)));
}

void PdfSheet::box(double x, double y, double w, double h, double width, const QColor& fill)
{
    // A width of 0 draws no outline and an invalid colour draws no fill. The brush is reset
    // afterwards so that later shapes are not filled.
    m_painter.setPen(width > 0 ? QPen(Qt::black, units(width)) : QPen(Qt::NoPen));
    m_painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    m_painter.drawRect(rect(x, y, w, h));
    m_painter.setBrush(Qt::NoBrush);
}

void PdfSheet::checkBox(double x, double y)
{
    box(x, y, 3, 3, 0.25);
}

void PdfSheet::newPage()
{
    m_writer.newPage();
    y = Margin;
}

void PdfSheet::ensureRoom(double height)
{
    // This only compares heights and never splits a block, so a block that does not fit goes whole
    // onto the new page.
    if (y + height > PageHeight - Margin)
        newPage();
}

void PdfSheet::heading(const QString& caption, const QColor& band)
{
    const QFont bold = font(12, true);
    const double height = textHeight(caption, bold, ColumnWidth - 4) + 2.4;
    ensureRoom(height + 12); // never alone at the foot of a page
    // The 2 mm gap comes after the check, so at the top of a page the band starts 2 mm below the
    // margin.
    space(2);
    box(Margin, y, ColumnWidth, height, 0, band);
    text(Margin + 2, y + 1.2, ColumnWidth - 4, caption, bold, Qt::white);
    y += height + 2;
}

void PdfSheet::paragraph(const QString& content, double points, bool bold)
{
    const QFont f = font(points, bold);
    const double height = textHeight(content, f, ColumnWidth);
    ensureRoom(height);
    text(Margin, y, ColumnWidth, content, f);
    y += height + 1.5;
}

void PdfSheet::item(const QString& mark, const QString& content, double points, bool bold)
{
    constexpr double indent = 7;
    const QFont f = font(points, bold);
    const double height = textHeight(content, f, ColumnWidth - indent);
    ensureRoom(height);
    // The mark is always bold and sits in the 6 mm between 1 mm in and the indent.
    text(Margin + 1, y, indent - 1, mark, font(points, true));
    text(Margin + indent, y, ColumnWidth - indent, content, f);
    y += height + 1.2;
}

QByteArray PdfSheet::finish()
{
    m_painter.end();
    // Ending the painter completes the PDF in the buffer, so nothing can be drawn after this.
    return m_buffer.data();
}
