/*
 * Names file types in the program's language. A fixed table maps MIME types to a kind key and an
 * optional format name. FileTypeNamer renders every table entry and the extension fallback into
 * plain strings once, in its constructor, so name() afterwards only looks strings up. FileTypeText
 * appends the MIME type to whatever name results.
 */
#include "gui/FileTypeNames.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeType>

#include "core/TextAid.h"
#include "gui/Platform.h"

namespace
{

// A named type: the key of its kind and the format's name put into it.
struct NamedType {
    // Text key of the kind of file; when a format is given, its placeholder takes the format.
    LangKey kind;
    // Null means the kind text is used unfilled, as for text/plain.
    const char* format;
};

const QHash<QString, NamedType>& namedTypes()
{
    // Built on first use and shared by every namer afterwards.
    static const QHash<QString, NamedType> types = {
        {QStringLiteral("application/pdf"), {LangKey{"Other", "FileTypeDocument"}, "PDF"}},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
         {LangKey{"Other", "FileTypeDocument"}, "DOCX"}},
        {QStringLiteral("application/msword"), {LangKey{"Other", "FileTypeDocument"}, "DOC"}},
        {QStringLiteral("application/vnd.oasis.opendocument.text"),
         {LangKey{"Other", "FileTypeDocument"}, "ODT"}},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
         {LangKey{"Other", "FileTypeSpreadsheet"}, "XLSX"}},
        {QStringLiteral("application/vnd.ms-excel"), {LangKey{"Other", "FileTypeSpreadsheet"}, "XLS"}},
        {QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
         {LangKey{"Other", "FileTypeSpreadsheet"}, "ODS"}},
        {QStringLiteral("text/csv"), {LangKey{"Other", "FileTypeFile"}, "CSV"}},
        {QStringLiteral("text/html"), {LangKey{"Other", "FileTypePage"}, "HTML"}},
        {QStringLiteral("text/plain"), {LangKey{"Other", "FileTypeText"}, nullptr}},
        {QStringLiteral("application/x-7z-compressed"), {LangKey{"Other", "FileTypeArchive"}, "7z"}},
        {QStringLiteral("application/zip"), {LangKey{"Other", "FileTypeArchive"}, "ZIP"}},
        {QStringLiteral("image/jpeg"), {LangKey{"Other", "FileTypeImage"}, "JPEG"}},
        {QStringLiteral("image/png"), {LangKey{"Other", "FileTypeImage"}, "PNG"}},
        {QStringLiteral("image/bmp"), {LangKey{"Other", "FileTypeImage"}, "BMP"}},
        {QStringLiteral("image/gif"), {LangKey{"Other", "FileTypeImage"}, "GIF"}},
        {QStringLiteral("image/tiff"), {LangKey{"Other", "FileTypeImage"}, "TIFF"}},
        {QStringLiteral("image/svg+xml"), {LangKey{"Other", "FileTypeImage"}, "SVG"}},
    };
    return types;
}

} // namespace

// All language texts are read here, in the constructor; name() reads none, so a namer made on the
// window thread can answer on another.
FileTypeNamer::FileTypeNamer() : m_byExtension(Preloz("Other", "FileTypeFile"))
{
    for (auto named = namedTypes().cbegin(); named != namedTypes().cend(); ++named) {
        const QString kind = Preloz(named->kind);
        // For "application/pdf" the FileTypeDocument text is filled with "PDF".
        m_named.insert(named.key(),
                       named->format ? FillPlaceholders(kind, QStringList{QString::fromLatin1(named->format)})
                                     : kind);
    }
}

QString FileTypeNamer::name(const QMimeType& type, const QString& fileName) const
{
    // Exact match on the MIME name; aliases of a listed type are not matched.
    const auto named = m_named.constFind(type.name());
    if (named != m_named.cend())
        return *named;
    // Only the part after the last dot: "data.tar.gz" gives "gz", shown as "GZ" below.
    const QString extension = QFileInfo(fileName).suffix();
    // An empty name here makes FileTypeText fall back to the MIME type alone.
    if (extension.isEmpty())
        return {};
    return FillPlaceholders(m_byExtension, QStringList{extension.toUpper()});
}

QString FileTypeName(const QMimeType& type, const QString& fileName)
{
    // A fresh namer each call, so every table text is read again each time.
    return FileTypeNamer().name(type, fileName);
}

QString FileTypeText(const QString& path)
{
    const QMimeType type = FileTypeOf(path);
    const QString name = FileTypeName(type, path);
    // "a.pdf" gives "PDF document (application/pdf)"; a type with no table entry and no extension
    // gives only its MIME name.
    return name.isEmpty() ? type.name() : name + QStringLiteral(" (") + type.name() + QLatin1Char(')');
}
