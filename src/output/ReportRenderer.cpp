/*
 * Turns laid-out report pages into paint calls and files. PagePainter converts each primitive's
 * millimetre rectangle to device pixels and draws it, remembering the last font and pen so
 * unchanged state is not set again. paint() drives one PagePainter over every page of a printer or
 * PDF writer. writePdf paints into a QPdfWriter backed by a memory buffer, appends a document
 * information dictionary, and only then copies the bytes to the caller's device; the path overload
 * runs that inside a whole-file save. renderPage paints one page into a white image of the whole
 * sheet, shifted by the margins.
 */
#include "output/ReportRenderer.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "core/Errors.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "output/ReportTextFit.h"

namespace
{

// Holds the painter and one pixels-per-millimetre scale for each axis. The last font and bold flag
// are kept, so a run of texts in one font calls setFont once; nothing else may change the
// painter's font while it is in use.
class PagePainter
{
public:
    // Dots per inch divided by millimetres per inch gives dots per millimetre: at 254 dpi that is
    // 10 pixels for each millimetre.
    PagePainter(QPainter& painter, double dpiX, double dpiY)
        : m_painter(painter), m_x(dpiX / kMmPerInch), m_y(dpiY / kMmPerInch)
    {
    }

    void paint(const ReportPage& page)
    {
        // List order is paint order, so a band's fill laid out before its texts ends up under
        // them.
        for (const ReportPrimitive& primitive : page.primitives)
            paint(primitive);
    }

private:
    QRectF toDevice(const QRectF& mm) const
    {
        // Origin and size are both scaled and no offset is added, so the painter's origin must
        // already sit at the top left of the printable area.
        return QRectF(mm.x() * m_x, mm.y() * m_y, mm.width() * m_x, mm.height() * m_y);
    }

    void paint(const ReportPrimitive& primitive)
    {
        const QRectF rect = toDevice(primitive.rect);
        switch (primitive.kind) {
        case ReportPrimitive::Kind::Fill:
            m_painter.fillRect(rect, primitive.color.resolved());
            break;
        case ReportPrimitive::Kind::Gradient: {
            // The gradient runs across the rectangle's width only: `color` at the left edge,
            // `color2` at the right, the same colour all the way down.
            QLinearGradient gradient(rect.topLeft(), rect.topRight());
            gradient.setColorAt(0, primitive.color.resolved());
            gradient.setColorAt(1, primitive.color2.resolved());
            m_painter.fillRect(rect, gradient);
            break;
        }
        case ReportPrimitive::Kind::Text:
            // The cache compares font pointers, not font contents, so two equal fonts held in
            // different ReportFont objects still cause one setFont each. The first text always
            // sets the font, because m_font starts null.
            if (primitive.font != m_font || primitive.bold != m_bold) {
                m_painter.setFont(ReportPaintFont(*primitive.font, primitive.bold));
                m_font = primitive.font;
                m_bold = primitive.bold;
            }
            setPen(QPen(primitive.color.resolved()));
            // The layout has fitted the text to its cell (ReportTextFitter): one line each.
            m_painter.drawText(rect, int(primitive.align | Qt::AlignVCenter | Qt::TextSingleLine),
                               primitive.text);
            break;
        case ReportPrimitive::Kind::Line:
        case ReportPrimitive::Kind::Frame: {
            // The width in millimetres is converted with the horizontal scale and is never less
            // than one device pixel, so a width of 0 still shows. For example, 0.1 mm at 96 dpi is
            // about 0.38 px and is drawn 1 px wide.
            QPen pen(primitive.color.resolved(), std::max(primitive.lineWidth * m_x, 1.0),
                     primitive.dotted ? Qt::DotLine : Qt::SolidLine);
            // Flat caps end a line exactly at its end points, not half its width beyond them.
            pen.setCapStyle(Qt::FlatCap);
            setPen(pen);
            if (primitive.kind == ReportPrimitive::Kind::Line) {
                m_painter.drawLine(rect.topLeft(), rect.bottomRight());
            } else {
                // Clearing the brush means a frame is only outlined, whatever brush the painter
                // holds.
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawRect(rect);
            }
            break;
        }
        }
    }

    void setPen(const QPen& pen)
    {
        // The pen is set only when it differs, which saves a state change for each text of the
        // same colour.
        if (m_painter.pen() != pen)
            m_painter.setPen(pen);
    }

    QPainter& m_painter;
    double m_x; // device pixels per millimetre
    double m_y;
    const ReportFont* m_font = nullptr;
    bool m_bold = false;
};

// Builds the XMP packet that the PDF writer embeds. Title and description are language
// alternatives in the default language, and the creator is a one-entry sequence. Each text is
// HTML-escaped, so characters such as < and & in a heading cannot break the XML.
QString xmpMetadata(const QString& title, const QString& author, const QString& subject)
{
    const auto alt = [](const QString& text) {
        return QStringLiteral("<rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt>")
            .arg(text.toHtmlEscaped());
    };
    return QStringLiteral("<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                          "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                          "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                          "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
                          "<dc:title>%1</dc:title>\n"
                          "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
                          "<dc:description>%3</dc:description>\n"
                          "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
                          "</rdf:Description>\n"
                          "</rdf:RDF>\n"
                          "</x:xmpmeta>\n"
                          "<?xpacket end=\"w\"?>")
        .arg(alt(title), author.toHtmlEscaped(), alt(subject), author.toHtmlEscaped());
}

// This name is used as the PDF creator, the XMP creator and tool, and the Author and Creator of
// the information dictionary.
QString programName()
{
    return QStringLiteral("Vozlog ") + VersionText();
}

// A PDF text string: UTF-16 with its byte-order mark, in hex, so no character needs escaping.
QByteArray pdfTextString(const QString& text)
{
    // Each UTF-16 unit goes out big-endian after the FE FF mark. For example, "Aé" becomes the
    // bytes 00 41 00 E9 and is written as <FEFF004100E9>.
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// The document information that viewers show as the file's properties. The PDF writer names
// only a title and a creator there, so a complete dictionary is added as an incremental update
// (a new information object, an xref section for it and a trailer pointing back to the
// writer's), which every reader applies over the original. A file whose trailer is not the
// writer's usual one is left as written.
void addDocumentInfo(QByteArray& pdf, const QString& title, const QString& subject, const QString& author)
{
    // The last trailer in the file is the one in force, so the update must chain to it.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0)
        return;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt));
    const auto number = [&trailer](const char* pattern) {
        const QRegularExpressionMatch match = QRegularExpression(QLatin1String(pattern)).match(trailer);
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    };
    // /Size is the number of object numbers in use, so the next free number equals it. For
    // example, with /Size 12 the new object is 12 and the new trailer says /Size 13.
    const qint64 size = number(R"(/Size\s+(\d+))");
    const qint64 root = number(R"(/Root\s+(\d+)\s+0\s+R)");
    const qint64 previous = number(R"(startxref\s+(\d+))");
    if (size < 1 || root < 1 || previous < 0)
        return;

    // The new object has to start on a line of its own.
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    // This byte offset of the new object goes into its xref entry.
    const qsizetype objectAt = pdf.size();
    const QByteArray created =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'")).toLatin1();
    pdf += QByteArray::number(size) + " 0 obj\n<<\n/Title " + pdfTextString(title) + "\n/Subject " +
           pdfTextString(subject) + "\n/Author " + pdfTextString(author) + "\n/Creator " +
           pdfTextString(author) + "\n/Producer " +
           pdfTextString(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())) + "\n/CreationDate (" +
           created + ")\n>>\nendobj\n";
    const qsizetype xrefAt = pdf.size();
    // A subsection of one entry, starting at object number `size`. Each entry is exactly 20 bytes:
    // a ten-digit offset, generation 00000, n, a space and a newline. For example, offset 4567
    // gives "0000004567 00000 n \n".
    pdf += "xref\n" + QByteArray::number(size) + " 1\n" +
           QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    // /Prev points at the writer's own xref, so readers still find every original object. /Root
    // keeps the writer's catalogue and /Info names the new object.
    pdf += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Root " + QByteArray::number(root) +
           " 0 R\n/Info " + QByteArray::number(size) + " 0 R\n/Prev " + QByteArray::number(previous) +
           "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
}

} // namespace

namespace ReportRenderer
{

// The device starts on its first page, so newPage is called before every page except the first.
// The painter's scale comes from the device's logical dpi.
void paint(const ReportDocument& document, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw FileError(Preloz("Other", "ReportCantPaint"));
    PagePainter pages(painter, device.logicalDpiX(), device.logicalDpiY());
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        pages.paint(document.pages.at(i));
    }
    painter.end();
}

void writePdf(const ReportDocument& document, QIODevice& device, const QString& heading)
{
    // Painted in memory first: the writer finishes its file only when painting ends, and the
    // caller's device then gets the whole file or nothing.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block, so it is destroyed and its file is finished before
        // the buffer is closed and edited.
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setTitle(heading);
        writer.setCreator(programName());
        // The heading also serves as the XMP description, matching the /Subject added later.
        writer.setDocumentXmpMetadata(xmpMetadata(heading, programName(), heading).toUtf8());
        writer.setPageLayout(document.definition->pageLayout());
        paint(document, writer);
    }
    buffer.close();
    // buffer() is the buffer's own byte array, so the information dictionary is appended in place
    // after painting.
    addDocumentInfo(buffer.buffer(), heading, heading, programName());
    // A short write is an error; what becomes of any bytes already written is up to the caller's
    // device.
    if (device.write(buffer.data()) != buffer.data().size())
        throw FileError(device.errorString());
}

void writePdf(const ReportDocument& document, const QString& path, const QString& heading)
{
    try {
        SaveFileWhole(path, [&](QIODevice& device) { writePdf(document, device, heading); });
    } catch (const FileError& e) {
        // The path once, then why.
        const auto* save = dynamic_cast<const FileSaveError*>(&e);
        throw FileError(FillPlaceholders(Preloz("Other", "ReportCantWrite"), {path}) + QLatin1Char(' ') +
                        (save ? save->reason() : e.message()));
    }
}

QImage renderPage(const ReportDocument& document, int page, int dpi)
{
    const ReportDefinition& definition = *document.definition;
    // The sheet's size in pixels is millimetres times dpi over millimetres per inch. For example,
    // 210 × 297 mm at 96 dpi gives about 794 × 1123 pixels.
    const QSizeF size = definition.pageSizeMm() * (dpi / kMmPerInch);
    QImage image(size.toSize(), QImage::Format_RGB32);
    // The image's resolution is stored in dots per metre: 96 dpi gives qRound(3779.5…) = 3780.
    image.setDotsPerMeterX(qRound(dpi / kMmPerInch * 1000));
    image.setDotsPerMeterY(qRound(dpi / kMmPerInch * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    // Moving the origin by the left and top margins puts the printable area where it lies on the
    // sheet, as a printer's origin does.
    painter.translate(definition.marginLeft * dpi / kMmPerInch, definition.marginTop * dpi / kMmPerInch);
    PagePainter(painter, dpi, dpi).paint(document.pages.at(page));
    return image;
}

} // namespace ReportRenderer
