#pragma once

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

// An A4 PDF drawn in millimetres from the page's top left corner, with fonts in points: free
// drawing for forms, and a flowing column for text that goes on to a new page when full.
class PdfSheet
{
public:
    static constexpr double PageWidth = 210;
    static constexpr double PageHeight = 297;
    static constexpr double Margin = 15;
    static constexpr double ColumnWidth = PageWidth - 2 * Margin;

    explicit PdfSheet(const QString& title);

    QFont font(double points, bool bold = false) const;
    // The height of a text wrapped in `width`, in millimetres.
    double textHeight(const QString& text, const QFont& font, double width) const;
    // Draws a text wrapped in `width` with its top at y; returns its height.
    double text(double x, double y, double width, const QString& text, const QFont& font,
                const QColor& color = Qt::black, Qt::Alignment alignment = Qt::AlignLeft);
    void line(double x1, double y1, double x2, double y2, double width = 0.25,
              const QColor& color = Qt::black);
    void box(double x, double y, double w, double h, double width = 0.3, const QColor& fill = QColor());
    // A small empty square for a cross, 3 mm wide, its top at y.
    void checkBox(double x, double y);
    void newPage();

    // The flowing column: `y` is where the next block goes. Each block starts a new page when it
    // does not fit below y.
    double y = Margin;
    void ensureRoom(double height);
    void heading(const QString& text, const QColor& band);
    void paragraph(const QString& text, double points = 10, bool bold = false);
    // A paragraph hanging after a mark ("1.", "•") at the column's left edge.
    void item(const QString& mark, const QString& text, double points = 10, bool bold = false);
    void space(double height) { y += height; }

    // Ends the document and gives its bytes.
    QByteArray finish();

    // For drawing of one's own: the painter works in device units.
    QPainter& painter() { return m_painter; }
    static double units(double millimetres);
    QRectF rect(double x, double y, double w, double h) const;

private:
    QBuffer m_buffer;
    QPdfWriter m_writer;
    QPainter m_painter;
};
