/*
 * Runs the read_docx.py support script on a .docx path through CallSupportScript and turns the
 * JSON object it returns into a DocxReadDocument. ReadDocx fills each field from one key of that
 * object, and readParagraphs converts the body, header and footer arrays the same way, runs
 * included. When the script reports an error, the document comes back with only error set. Keys
 * that are absent leave empty, zero or false values, except the two linked flags, which read as
 * true.
 */
#include "DocxReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "PythonScript.h"

namespace
{

// Each array element becomes one paragraph, whatever keys it has; a value that is not an array
// gives an empty list, since toArray then returns an empty array.
QList<DocxReadParagraph> readParagraphs(const QJsonValue& value)
{
    QList<DocxReadParagraph> paragraphs;
    for (const QJsonValue& paragraphValue : value.toArray()) {
        const QJsonObject p = paragraphValue.toObject();
        DocxReadParagraph paragraph;
        paragraph.text = p.value(QStringLiteral("text")).toString();
        paragraph.alignment = p.value(QStringLiteral("alignment")).toString();
        paragraph.pageBreaks = p.value(QStringLiteral("pageBreaks")).toInt();
        paragraph.lineBreaks = p.value(QStringLiteral("lineBreaks")).toInt();
        paragraph.tabs = p.value(QStringLiteral("tabs")).toInt();
        for (const QJsonValue& runValue : p.value(QStringLiteral("runs")).toArray()) {
            const QJsonObject r = runValue.toObject();
            // The braced initializer fills DocxReadRun in its declaration order (text, bold, font,
            // size, color, underline, pageBreaks), so reordering that struct's fields would assign
            // these values to the wrong members without any error.
            paragraph.runs << DocxReadRun{
                r.value(QStringLiteral("text")).toString(),   r.value(QStringLiteral("bold")).toBool(),
                r.value(QStringLiteral("font")).toString(),   r.value(QStringLiteral("size")).toDouble(),
                r.value(QStringLiteral("color")).toString(),  r.value(QStringLiteral("underline")).toBool(),
                r.value(QStringLiteral("pageBreaks")).toInt()};
        }
        paragraphs << paragraph;
    }
    return paragraphs;
}

} // namespace

QStringList DocxReadDocument::texts(const QList<DocxReadParagraph>& paragraphs)
{
    QStringList result;
    for (const DocxReadParagraph& paragraph : paragraphs)
        result << paragraph.text;
    return result;
}

DocxReadDocument ReadDocx(const QString& path)
{
    DocxReadDocument document;
    // CallSupportScript reports failure through document.error, so the error must be checked
    // before anything is read from o.
    const QJsonObject o = CallSupportScript(QStringLiteral("read_docx.py"), {path}, document.error).object();
    if (!document.error.isEmpty())
        return document;
    for (const QJsonValue& problem : o.value(QStringLiteral("problems")).toArray())
        document.problems << problem.toString();
    document.body = readParagraphs(o.value(QStringLiteral("body")));
    // The default of true makes a missing key mean "linked", the same as the struct's own default.
    document.headerLinked = o.value(QStringLiteral("headerLinked")).toBool(true);
    document.header = readParagraphs(o.value(QStringLiteral("header")));
    document.footerLinked = o.value(QStringLiteral("footerLinked")).toBool(true);
    document.footer = readParagraphs(o.value(QStringLiteral("footer")));
    const QJsonObject page = o.value(QStringLiteral("page")).toObject();
    // The aggregate is filled in DocxReadPage's field order: width, height, orientation, then the
    // top, right, bottom and left margins.
    document.page = {
        page.value(QStringLiteral("width")).toDouble(),       page.value(QStringLiteral("height")).toDouble(),
        page.value(QStringLiteral("orientation")).toString(), page.value(QStringLiteral("top")).toDouble(),
        page.value(QStringLiteral("right")).toDouble(),       page.value(QStringLiteral("bottom")).toDouble(),
        page.value(QStringLiteral("left")).toDouble()};
    document.sections = o.value(QStringLiteral("sections")).toInt();
    for (const QJsonValue& style : o.value(QStringLiteral("styles")).toArray())
        document.styles << style.toString();
    document.tables = o.value(QStringLiteral("tables")).toInt();
    // tableRows nests three arrays (tables, their rows, each row's cell strings), and the loops
    // mirror that nesting one level each.
    for (const QJsonValue& table : o.value(QStringLiteral("tableRows")).toArray()) {
        QList<QStringList> rows;
        for (const QJsonValue& row : table.toArray()) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray())
                cells << cell.toString();
            rows << cells;
        }
        document.tableRows << rows;
    }
    document.title = o.value(QStringLiteral("title")).toString();
    return document;
}
