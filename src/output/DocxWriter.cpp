/*
 * Builds a WordprocessingML document in memory and packs it as a zip file. DocxDocument keeps one
 * cursor per part (body, header, footer). Typed text collects as runs of the current paragraph,
 * and typeParagraph, insertPageBreak and insertTable turn the finished pieces into XML in that
 * cursor's done buffer. files() assembles every package part: content types, relationships, core
 * properties, styles, the body, and the header and footer only when setPart marked them used.
 * write hands these parts to WriteDocxPackage, which zips them onto a device through libarchive,
 * and save runs that inside SaveFileWhole.
 */
#include "DocxWriter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QDateTime>
#include <QIODevice>
#include <QSizeF>

#include <archive.h>
#include <archive_entry.h>

#include "core/Errors.h"
#include "core/WholeFileSave.h"
#include "output/ExportFiles.h"
#include "store/ArchiveOutput.h"

namespace
{

// Opens every XML part of the package.
const QByteArray XmlDeclaration =
    QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
// Declares the w and r prefixes used by the body, header, footer and styles parts.
const QByteArray Namespaces =
    QByteArrayLiteral(" xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
                      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"");
const QByteArray RelationshipsNamespace =
    QByteArrayLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QByteArray RelationshipTypes =
    QByteArrayLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QByteArray ContentTypePrefix =
    QByteArrayLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");

const QString CoreName = QStringLiteral("docProps/core.xml");
const QString HeaderName = QStringLiteral("word/header1.xml");
const QString FooterName = QStringLiteral("word/footer1.xml");
// The ids sectionXml puts in its references and files() puts in the document relationships; the
// two must match.
const QByteArray HeaderId = QByteArrayLiteral("rIdHeader1");
const QByteArray FooterId = QByteArrayLiteral("rIdFooter1");

// The distance of the header and footer from the page's edge: a word processor's usual 12.5 mm.
constexpr int HeaderFooterDistance = 709;

// 1440 twips to the inch, 25.4 mm to the inch, rounded to the nearest: 25 mm gives 1417.32, so
// 1417.
int twips(double millimetres)
{
    return int(std::lround(millimetres * 1440 / 25.4));
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

// What XML 1.0 lets a document hold; the rest is dropped.
bool xmlCharacter(char16_t c)
{
    // Below 0x20 only tab, LF and CR pass; 0xFFFE and 0xFFFF are refused. Surrogate halves pass
    // here and are left to the caller.
    return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// A text as an attribute value or an element's text: escaped, without what XML cannot hold.
QByteArray xmlText(const QString& text)
{
    // Keeps the characters xmlCharacter allows that are not surrogate halves; toHtmlEscaped then
    // escapes &, <, > and the double quote, so the result also fits inside an attribute's quotes.
    QString kept;
    for (const QChar c : text)
        if (xmlCharacter(c.unicode()) && !c.isSurrogate())
            kept += c;
    return kept.toHtmlEscaped().toUtf8();
}

// A run's text: tabs and line breaks as their own elements, the rest in w:t elements that keep
// their spaces. The text between the characters that need care is encoded a stretch at a time.
void appendText(QByteArray& xml, const QString& text)
{
    QByteArray chunk; // the escaped UTF-8 of the w:t being made; entities hold no blanks
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // Without xml:space="preserve", leading, trailing or doubled spaces may be collapsed when
        // the document is read: "a  b" gets it, "a b" does not. Checking the escaped bytes is
        // sound because entities hold no blanks.
        const bool keepSpaces = chunk.startsWith(' ') || chunk.endsWith(' ') || chunk.contains("  ");
        xml += keepSpaces ? QByteArrayLiteral("<w:t xml:space=\"preserve\">") : QByteArrayLiteral("<w:t>");
        xml += chunk;
        xml += QByteArrayLiteral("</w:t>");
        chunk.clear();
    };
    const QStringView view(text);
    const qsizetype size = view.size();
    qsizetype from = 0;
    // Copies the ordinary characters from `from` up to `to` as one UTF-8 piece, so a long stretch
    // of plain text costs a single conversion.
    const auto takeStretch = [&](qsizetype to) {
        if (to > from)
            chunk += view.sliced(from, to - from).toUtf8();
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = view[i].unicode();
        // Characters at or above 0x20, other than &, <, >, surrogate halves, 0xFFFE and 0xFFFF,
        // stay in the current stretch.
        if (c >= 0x20 && c != u'&' && c != u'<' && c != u'>' && !QChar::isSurrogate(c) && c < 0xFFFE)
            continue;
        takeStretch(i);
        // A valid pair is copied whole and its low half skipped; a lone half is dropped.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < size && QChar::isLowSurrogate(view[i + 1].unicode())) {
                chunk += view.sliced(i, 2).toUtf8();
                ++i;
            }
            // a lone half of a pair is no character
        } else {
            switch (c) {
            case u'\t':
                // A tab ends the current w:t, because it is its own element inside the run.
                flush();
                xml += QByteArrayLiteral("<w:tab/>");
                break;
            // CR LF makes one break: "a\r\nb" becomes a, <w:br/>, b. A lone CR is a break as well.
            case u'\r':
                if (i + 1 < size && view[i + 1] == QLatin1Char('\n'))
                    ++i;
                [[fallthrough]];
            case u'\n':
            // A vertical tab also becomes a line break.
            case u'\v':
                flush();
                xml += QByteArrayLiteral("<w:br/>");
                break;
            case u'&':
                chunk += QByteArrayLiteral("&amp;");
                break;
            case u'<':
                chunk += QByteArrayLiteral("&lt;");
                break;
            case u'>':
                chunk += QByteArrayLiteral("&gt;");
                break;
            // Other control characters below 0x20, and 0xFFFE and 0xFFFF, end up here and are
            // written nowhere.
            default:
                break; // what XML 1.0 does not allow is dropped
            }
        }
        // Moves past the handled character, which includes the second half of a pair and the LF of
        // a CR LF.
        from = i + 1;
    }
    takeStretch(size);
    flush();
}

// Deleters, so that the archive and each entry are freed on every exit, including the throws from
// checkArchive.
struct ArchiveWriteFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct ArchiveEntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

[[noreturn]] void failDocument(const QString& reason)
{
    throw FileError(QStringLiteral("The document cannot be written: %1").arg(reason));
}

void checkArchive(archive* a, int result)
{
    // Results below ARCHIVE_WARN throw; a warning passes.
    if (result < ARCHIVE_WARN) {
        const char* text = archive_error_string(a);
        // libarchive may give no message; the result code is named instead.
        failDocument(text ? QString::fromLocal8Bit(text) : QStringLiteral("libarchive error %1").arg(result));
    }
}

} // namespace

// A4, 25 mm margins on all sides; every part's cursor starts in the default font and size, not
// bold, automatic colour (-1), not underlined. Sizes are kept in half points, as w:sz takes them.
DocxDocument::DocxDocument() : m_pageSize(QPageSize::A4), m_margins(25, 25, 25, 25)
{
    const Format normal{DefaultFont, int(DefaultSize * 2), false, -1, false};
    for (Cursor& c : m_cursors)
        c.format = normal;
}

void DocxDocument::setPart(Part part)
{
    // Marking the part used is what puts a header or footer into the package; a part never
    // selected is left out.
    m_part = part;
    cursor().used = true;
}

void DocxDocument::setFont(const QString& name)
{
    cursor().format.font = name;
}

void DocxDocument::setSize(double points)
{
    // Clamped to 2..3276 half points (1 to 1638 pt): 10.3 pt gives lround(20.6) = 21.
    cursor().format.halfPoints = int(qBound(2L, std::lround(points * 2), 3276L));
}

void DocxDocument::setBold(bool bold)
{
    cursor().format.bold = bold;
}

void DocxDocument::setColor(int officeBgr)
{
    // A negative or out-of-range value means automatic colour.
    if (officeBgr < 0 || officeBgr > 0xFFFFFF) {
        cursor().format.color = -1;
        return;
    }
    // The Office value has red in its low byte, while w:color wants RRGGBB: 0x0000FF (red) becomes
    // 0xFF0000 and is written "FF0000".
    const int red = officeBgr & 0xFF, green = (officeBgr >> 8) & 0xFF, blue = (officeBgr >> 16) & 0xFF;
    cursor().format.color = red << 16 | green << 8 | blue;
}

void DocxDocument::setUnderline(bool underline)
{
    cursor().format.underline = underline;
}

void DocxDocument::setAlignment(Alignment alignment)
{
    cursor().alignment = alignment;
}

void DocxDocument::typeText(const QString& text)
{
    if (text.isEmpty())
        return;
    Cursor& c = cursor();
    // Adjacent text in the same format joins the last run, so fewer w:r elements are written; a
    // page-break run is never extended.
    if (!c.runs.empty() && !c.runs.back().pageBreak && c.runs.back().format == c.format)
        c.runs.back().text += text;
    else
        c.runs.push_back({c.format, text, false});
}

void DocxDocument::reserveRoom(Cursor& c) const
{
    // Written straight into the part, which grows by doubling: QByteArray alone may grow a long
    // text by little more than each append.
    constexpr qsizetype kRoom = 64 * 1024;
    // Grows to twice the capacity plus 64 KiB whenever less than 64 KiB is free, so appends cost
    // amortised constant time.
    if (c.done.capacity() - c.done.size() < kRoom)
        c.done.reserve(2 * c.done.capacity() + kRoom);
}

void DocxDocument::typeParagraph()
{
    Cursor& c = cursor();
    reserveRoom(c);
    // The paragraph takes the cursor's current alignment and format; only the runs are cleared, so
    // format and alignment carry on to the next paragraph.
    appendParagraph(c.done, c);
    c.runs.clear();
}

void DocxDocument::insertPageBreak()
{
    Cursor& c = cursor();
    // The break is a run of its own, and its paragraph ends at once.
    c.runs.push_back({c.format, QString(), true});
    typeParagraph();
}

void DocxDocument::insertTable(const Table& table)
{
    Cursor& c = cursor();
    // A table cannot sit inside a paragraph, so pending runs are written first; with no pending
    // runs no empty paragraph is added.
    if (!c.runs.empty())
        typeParagraph();
    reserveRoom(c);
    QByteArray& xml = c.done;
    std::vector<int> widths;
    for (const double millimetres : table.columnWidths)
        widths.push_back(std::max(1, twips(millimetres)));
    int total = 0;
    for (const int width : widths)
        total += width;

    // Cell margins of 0.5 mm above and below and 1.5 mm at the sides keep text off the borders.
    xml += QByteArrayLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"") + number(total) +
           "\" w:type=\"dxa\"/><w:tblBorders>";
    // Single borders of w:sz 4 (eighths of a point, so half a point) around the table and between
    // all cells.
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        xml +=
            QByteArrayLiteral("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
    // Fixed layout keeps the given column widths. The margins are 28 twips (about 0.5 mm) and 85
    // twips (about 1.5 mm).
    xml += QByteArrayLiteral("</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblCellMar>"
                             "<w:top w:w=\"28\" w:type=\"dxa\"/><w:left w:w=\"85\" w:type=\"dxa\"/>"
                             "<w:bottom w:w=\"28\" w:type=\"dxa\"/><w:right w:w=\"85\" w:type=\"dxa\"/>"
                             "</w:tblCellMar></w:tblPr><w:tblGrid>");
    for (const int width : widths)
        xml += QByteArrayLiteral("<w:gridCol w:w=\"") + number(width) + "\"/>";
    xml += QByteArrayLiteral("</w:tblGrid>");

    for (size_t r = 0; r < table.rows.size(); ++r) {
        // Heading rows are marked w:tblHeader, which repeats them at the top of each page; they
        // are also shaded grey and bold.
        const bool heading = int(r) < table.headingRows;
        // cantSplit keeps each row on one page.
        xml += QByteArrayLiteral("<w:tr><w:trPr><w:cantSplit/>");
        if (heading)
            xml += QByteArrayLiteral("<w:tblHeader/>");
        xml += QByteArrayLiteral("</w:trPr>");
        const std::vector<QString>& cells = table.rows[r];
        // Cells are written for every column: a row with fewer cells gets empty ones, and cells
        // past the last width are not written.
        for (size_t column = 0; column < widths.size(); ++column) {
            xml += QByteArrayLiteral("<w:tc><w:tcPr><w:tcW w:w=\"") + number(widths[column]) +
                   "\" w:type=\"dxa\"/>";
            if (heading)
                xml += QByteArrayLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"D9D9D9\"/>");
            xml += QByteArrayLiteral("</w:tcPr>");
            // Each cell is one paragraph from a fresh cursor in the current format. The paragraph
            // is written even when the text is empty, since a w:tc must hold a paragraph.
            Cursor cell;
            cell.format = c.format;
            cell.format.bold = c.format.bold || heading;
            if (column < cells.size() && !cells[column].isEmpty())
                cell.runs.push_back({cell.format, cells[column], false});
            appendParagraph(xml, cell);
            xml += QByteArrayLiteral("</w:tc>");
        }
        xml += QByteArrayLiteral("</w:tr>");
    }
    xml += QByteArrayLiteral("</w:tbl>");
}

void DocxDocument::setPageSize(const QPageSize& size)
{
    m_pageSize = size;
}

void DocxDocument::setOrientation(QPageLayout::Orientation orientation)
{
    m_orientation = orientation;
}

void DocxDocument::setMargins(const QMarginsF& millimetres)
{
    m_margins = millimetres;
}

void DocxDocument::setTitle(const QString& title)
{
    m_title = title;
}

namespace
{

QByteArray runProperties(const QString& font, int halfPoints, bool bold, int color, bool underline)
{
    const QByteArray name = xmlText(font);
    QByteArray xml = QByteArrayLiteral("<w:rPr><w:rFonts w:ascii=\"") + name + "\" w:hAnsi=\"" + name +
                     "\" w:eastAsia=\"" + name + "\" w:cs=\"" + name + "\"/>";
    if (bold)
        xml += QByteArrayLiteral("<w:b/><w:bCs/>");
    if (color >= 0)
        xml += QByteArrayLiteral("<w:color w:val=\"") +
               QByteArray::number(color, 16).rightJustified(6, '0').toUpper() + "\"/>";
    xml += QByteArrayLiteral("<w:sz w:val=\"") + number(halfPoints) + "\"/><w:szCs w:val=\"" +
           number(halfPoints) + "\"/>";
    if (underline)
        xml += QByteArrayLiteral("<w:u w:val=\"single\"/>");
    return xml + QByteArrayLiteral("</w:rPr>");
}

} // namespace

const QByteArray& DocxDocument::properties(const Format& f) const
{
    // Each distinct format's XML is built once and reused; the lookup runs linearly over the
    // formats seen so far.
    for (const auto& [format, xml] : m_properties)
        if (format == f)
            return xml;
    return m_properties.emplace_back(f, runProperties(f.font, f.halfPoints, f.bold, f.color, f.underline))
        .second;
}

void DocxDocument::appendParagraph(QByteArray& xml, const Cursor& cursor) const
{
    // Indexed by the Alignment's value; the null entry writes no w:jc, which leaves the default.
    static const char* const justification[] = {nullptr, "center", "right", "both"};
    const Format& mark = cursor.format; // the paragraph mark's own formatting sets an empty line's height
    xml += QByteArrayLiteral("<w:p><w:pPr>");
    if (const char* jc = justification[int(cursor.alignment)])
        xml += QByteArrayLiteral("<w:jc w:val=\"") + jc + "\"/>";
    xml += properties(mark);
    xml += QByteArrayLiteral("</w:pPr>");
    for (const Run& run : cursor.runs) {
        xml += QByteArrayLiteral("<w:r>");
        xml += properties(run.format);
        // A page-break run carries the break in place of text.
        if (run.pageBreak)
            xml += QByteArrayLiteral("<w:br w:type=\"page\"/>");
        else
            appendText(xml, run.text);
        xml += QByteArrayLiteral("</w:r>");
    }
    xml += QByteArrayLiteral("</w:p>");
}

QByteArray DocxDocument::partXml(Part part) const
{
    const Cursor& c = m_cursors[size_t(part)];
    // The paragraph still being typed is appended here instead of being stored in done, so the
    // body always ends in a paragraph and partXml can run more than once without changing the
    // document.
    QByteArray last; // the current paragraph, maybe empty
    appendParagraph(last, c);
    QByteArray start, end;
    switch (part) {
    case Part::Header:
        start = XmlDeclaration + "<w:hdr" + Namespaces + ">";
        end = QByteArrayLiteral("</w:hdr>");
        break;
    case Part::Footer:
        start = XmlDeclaration + "<w:ftr" + Namespaces + ">";
        end = QByteArrayLiteral("</w:ftr>");
        break;
    case Part::Body:
        start = XmlDeclaration + "<w:document" + Namespaces + "><w:body>";
        // The section properties close the body, after its last paragraph.
        end = sectionXml() + "</w:body></w:document>";
        break;
    }
    // Made in one piece: a long body is copied once.
    QByteArray xml;
    xml.reserve(start.size() + c.done.size() + last.size() + end.size());
    xml.append(start).append(c.done).append(last).append(end);
    return xml;
}

QByteArray DocxDocument::sectionXml() const
{
    QByteArray xml = QByteArrayLiteral("<w:sectPr>");
    // References only the parts in use, matching the relationships that files() writes.
    if (m_cursors[size_t(Part::Header)].used)
        xml += QByteArrayLiteral("<w:headerReference w:type=\"default\" r:id=\"") + HeaderId + "\"/>";
    if (m_cursors[size_t(Part::Footer)].used)
        xml += QByteArrayLiteral("<w:footerReference w:type=\"default\" r:id=\"") + FooterId + "\"/>";
    const QSizeF size = m_pageSize.size(QPageSize::Millimeter);
    const bool landscape = m_orientation == QPageLayout::Landscape;
    // Sides are taken as shorter and longer, so a size given either way round comes out right for
    // the orientation: A4's 210 x 297 mm gives 11906 x 16838 twips, swapped and marked w:orient
    // for landscape.
    const int shorter = twips(std::min(size.width(), size.height()));
    const int longer = twips(std::max(size.width(), size.height()));
    xml += QByteArrayLiteral("<w:pgSz w:w=\"") + number(landscape ? longer : shorter) + "\" w:h=\"" +
           number(landscape ? shorter : longer) + "\"" + (landscape ? " w:orient=\"landscape\"" : "") + "/>";
    // Negative margins become 0.
    const auto margin = [](double mm) { return number(std::max(0, twips(mm))); };
    xml += QByteArrayLiteral("<w:pgMar w:top=\"") + margin(m_margins.top()) + "\" w:right=\"" +
           margin(m_margins.right()) + "\" w:bottom=\"" + margin(m_margins.bottom()) + "\" w:left=\"" +
           margin(m_margins.left()) + "\" w:header=\"" + number(HeaderFooterDistance) + "\" w:footer=\"" +
           number(HeaderFooterDistance) + "\" w:gutter=\"0\"/>";
    return xml + QByteArrayLiteral("</w:sectPr>");
}

std::vector<std::pair<QString, QByteArray>> DocxDocument::files() const
{
    const bool header = m_cursors[size_t(Part::Header)].used;
    const bool footer = m_cursors[size_t(Part::Footer)].used;

    // The main document, the styles and the core properties get content-type overrides; the header
    // and footer get theirs only when used.
    QByteArray types = XmlDeclaration +
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" "
                       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/word/document.xml\" ContentType=\"" +
                       ContentTypePrefix +
                       "document.main+xml\"/><Override PartName=\"/word/styles.xml\" ContentType=\"" +
                       ContentTypePrefix + "styles+xml\"/><Override PartName=\"/" + CoreName.toUtf8() +
                       "\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
    if (header)
        types += "<Override PartName=\"/" + HeaderName.toUtf8() + "\" ContentType=\"" + ContentTypePrefix +
                 "header+xml\"/>";
    if (footer)
        types += "<Override PartName=\"/" + FooterName.toUtf8() + "\" ContentType=\"" + ContentTypePrefix +
                 "footer+xml\"/>";
    types += "</Types>";

    // The package points to the main document (rId1) and the core properties (rId2).
    const QByteArray packageRels = XmlDeclaration + "<Relationships xmlns=\"" + RelationshipsNamespace +
                                   "\"><Relationship Id=\"rId1\" Type=\"" + RelationshipTypes +
                                   "officeDocument\" Target=\"word/document.xml\"/><Relationship Id=\"rId2\" "
                                   "Type=\"" +
                                   RelationshipsNamespace + "/metadata/core-properties\" Target=\"" +
                                   CoreName.toUtf8() + "\"/></Relationships>";

    QByteArray core = XmlDeclaration +
                      "<cp:coreProperties "
                      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">";
    // A title is written only when it was set.
    if (!m_title.isEmpty())
        core += "<dc:title>" + xmlText(m_title) + "</dc:title>";
    core += "</cp:coreProperties>";

    QByteArray documentRels = XmlDeclaration + "<Relationships xmlns=\"" + RelationshipsNamespace +
                              "\"><Relationship Id=\"rIdStyles\" Type=\"" + RelationshipTypes +
                              "styles\" Target=\"styles.xml\"/>";
    if (header)
        documentRels += "<Relationship Id=\"" + HeaderId + "\" Type=\"" + RelationshipTypes +
                        "header\" Target=\"header1.xml\"/>";
    if (footer)
        documentRels += "<Relationship Id=\"" + FooterId + "\" Type=\"" + RelationshipTypes +
                        "footer\" Target=\"footer1.xml\"/>";
    documentRels += "</Relationships>";

    // Normal: the default font and no space between paragraphs, as typed lines expect.
    const QByteArray styles =
        XmlDeclaration + "<w:styles" + Namespaces + "><w:docDefaults><w:rPrDefault>" +
        runProperties(DefaultFont, int(DefaultSize * 2), false, -1, false) +
        "</w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
        "</w:pPr></w:pPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
        "w:val=\"Normal\"/><w:qFormat/>"
        "</w:style></w:styles>";

    // The header and footer parts follow only when used, matching the overrides and relationships
    // above.
    std::vector<std::pair<QString, QByteArray>> files{
        {QStringLiteral("[Content_Types].xml"), types},
        {QStringLiteral("_rels/.rels"), packageRels},
        {CoreName, core},
        {QStringLiteral("word/document.xml"), partXml(Part::Body)},
        {QStringLiteral("word/_rels/document.xml.rels"), documentRels},
        {QStringLiteral("word/styles.xml"), styles},
    };
    if (header)
        files.emplace_back(HeaderName, partXml(Part::Header));
    if (footer)
        files.emplace_back(FooterName, partXml(Part::Footer));
    return files;
}

void DocxDocument::write(QIODevice& device) const
{
    WriteDocxPackage(device, files());
}

void WriteDocxPackage(QIODevice& device, const std::vector<std::pair<QString, QByteArray>>& parts)
{
    std::unique_ptr<archive, ArchiveWriteFree> zip(archive_write_new());
    if (!zip)
        failDocument(QStringLiteral("libarchive: out of memory"));
    archive* a = zip.get();
    checkArchive(a, archive_write_set_format_zip(a));
    // Each entry is stored deflate-compressed.
    checkArchive(a, archive_write_set_format_option(a, "zip", "compression", "deflate"));
    // By default libarchive pads the output to whole blocks; a final block of 1 byte means nothing
    // is added.
    checkArchive(a, archive_write_set_bytes_in_last_block(a, 1)); // no padding after the zip's end
    checkArchive(a, archive_write_open(a, &device, nullptr, WriteArchiveToDevice, nullptr));
    // All entries share one modification time, the moment of writing.
    const time_t now = time_t(QDateTime::currentSecsSinceEpoch());
    for (const auto& [name, data] : parts) {
        std::unique_ptr<archive_entry, ArchiveEntryFree> entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // A known size keeps libarchive from writing zip64 records, which some readers refuse.
        archive_entry_set_size(entry.get(), data.size());
        archive_entry_set_mtime(entry.get(), now, 0);
        checkArchive(a, archive_write_header(a, entry.get()));
        // A short write is treated as fatal, so checkArchive throws with libarchive's message.
        if (archive_write_data(a, data.constData(), size_t(data.size())) != data.size())
            checkArchive(a, ARCHIVE_FATAL);
        checkArchive(a, archive_write_finish_entry(a));
    }
    // Closing writes the zip's central directory; a failure there throws too.
    checkArchive(a, archive_write_close(a));
}

void DocxDocument::save(const QString& path) const
{
    // The document is written through SaveFileWhole's device; a FileError gets the path put in
    // front of its message, so the message names the file that failed.
    SaveFileWhole(path, [&](QIODevice& device) {
        try {
            write(device);
        } catch (const FileError& e) {
            throw FileError(QStringLiteral("%1: %2").arg(path, e.message())); // which file failed
        }
    });
}
