/*
 * Turns the JSON that the read_xlsx.py support script prints into an XlsxReadBook.
 * CallSupportScript fills the book's error when the script fails, and the book then comes back
 * without sheets. Otherwise each sheet's cells are keyed by row and column. Its column widths and
 * rows come from JSON objects whose keys are numbers written as text.
 */
#include "XlsxReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "PythonScript.h"

namespace
{

// JSON has a single number type, so whole numbers also come back as double, and null, missing,
// array or object values give an invalid QVariant.
QVariant readValue(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isBool())
        return value.toBool();
    if (value.isString())
        return value.toString();
    return QVariant();
}

} // namespace

// The names are in the order the script listed the sheets.
QStringList XlsxReadBook::sheetNames() const
{
    QStringList names;
    for (const XlsxReadSheet& sheet : sheets)
        names << sheet.name;
    return names;
}

XlsxReadBook ReadXlsx(const QString& path)
{
    XlsxReadBook book;
    const QJsonDocument document = CallSupportScript(QStringLiteral("read_xlsx.py"), {path}, book.error);
    // A failed read leaves sheets empty, so callers should look at error first.
    if (!book.error.isEmpty())
        return book;
    // A document without "sheets" gives an empty array, so the book has no sheets and no error.
    for (const QJsonValue& sheetValue : document.object().value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject s = sheetValue.toObject();
        XlsxReadSheet sheet;
        sheet.name = s.value(QStringLiteral("name")).toString();
        for (const QJsonValue& cellValue : s.value(QStringLiteral("cells")).toArray()) {
            const QJsonObject c = cellValue.toObject();
            XlsxReadCell cell;
            cell.type = c.value(QStringLiteral("type")).toString();
            cell.value = readValue(c.value(QStringLiteral("value")));
            // Dates arrive as ISO text with milliseconds, and text that does not parse gives an
            // invalid QDateTime.
            if (cell.type == QLatin1String("date"))
                cell.value = QDateTime::fromString(cell.value.toString(), Qt::ISODateWithMs);
            cell.cached = readValue(c.value(QStringLiteral("cached")));
            cell.numberFormat = c.value(QStringLiteral("numberFormat")).toString();
            cell.bold = c.value(QStringLiteral("bold")).toBool();
            cell.fontColor = c.value(QStringLiteral("fontColor")).toString();
            cell.fontSize = c.value(QStringLiteral("fontSize")).toDouble();
            cell.fill = c.value(QStringLiteral("fill")).toString();
            cell.horizontal = c.value(QStringLiteral("horizontal")).toString();
            cell.vertical = c.value(QStringLiteral("vertical")).toString();
            cell.bottomBorder = c.value(QStringLiteral("bottomBorder")).toString();
            cell.bottomBorderColor = c.value(QStringLiteral("bottomBorderColor")).toString();
            // A cell without row or column is keyed by 0, and a second cell with the same key
            // replaces the first.
            sheet.cells.insert(
                {c.value(QStringLiteral("row")).toInt(), c.value(QStringLiteral("column")).toInt()}, cell);
        }
        const QJsonObject columns = s.value(QStringLiteral("columns")).toObject();
        // Keys are text such as "3", which becomes column 3, and a key that is not a number
        // becomes 0.
        for (auto it = columns.begin(); it != columns.end(); ++it)
            sheet.columnWidths.insert(it.key().toInt(), it.value().toDouble());
        const QJsonObject rows = s.value(QStringLiteral("rows")).toObject();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            const QJsonObject r = it.value().toObject();
            // The braces fill XlsxReadRow in field order: height, outlineLevel, hidden, collapsed.
            sheet.rows.insert(it.key().toInt(), {r.value(QStringLiteral("height")).toDouble(),
                                                 r.value(QStringLiteral("outlineLevel")).toInt(),
                                                 r.value(QStringLiteral("hidden")).toBool(),
                                                 r.value(QStringLiteral("collapsed")).toBool()});
        }
        book.sheets << sheet;
    }
    return book;
}
