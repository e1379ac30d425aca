/*
 * Runs check_html.py on an HTML file through RunSupportScript and converts its JSON reply into an
 * HtmlDocument holding the title and every table row, each row with its cells and attributes. When
 * the script reports an error, the document is returned with only error set.
 */
#include "HtmlChecker.h"

#include <QJsonArray>
#include <QJsonObject>

#include "PythonScript.h"

namespace
{

// A value that is not an object gives an empty map, and attribute values that are not strings
// become empty strings, as QJsonValue::toString returns one for other types.
QMap<QString, QString> readAttributes(const QJsonValue& value)
{
    QMap<QString, QString> attributes;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        attributes.insert(it.key(), it.value().toString());
    return attributes;
}

} // namespace

QStringList HtmlRow::texts() const
{
    QStringList texts;
    for (const HtmlCell& cell : cells)
        texts << cell.text;
    return texts;
}

HtmlDocument CheckHtml(const QString& path)
{
    HtmlDocument document;
    const QJsonObject result =
        RunSupportScript(QStringLiteral("check_html.py"), {path}, document.error).object();
    // The error must be checked first, because result holds nothing useful once the script has
    // failed.
    if (!document.error.isEmpty())
        return document;
    document.title = result.value(QStringLiteral("title")).toString();
    for (const QJsonValue& rowValue : result.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject r = rowValue.toObject();
        HtmlRow row;
        row.table = r.value(QStringLiteral("table")).toInt();
        row.attributes = readAttributes(r.value(QStringLiteral("attributes")));
        for (const QJsonValue& cellValue : r.value(QStringLiteral("cells")).toArray()) {
            const QJsonObject c = cellValue.toObject();
            // The braced initializer follows HtmlCell's field order: tag, text, attributes.
            row.cells << HtmlCell{c.value(QStringLiteral("tag")).toString(),
                                  c.value(QStringLiteral("text")).toString(),
                                  readAttributes(c.value(QStringLiteral("attributes")))};
        }
        document.rows << row;
    }
    return document;
}
