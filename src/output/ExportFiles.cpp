#include "output/ExportFiles.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>

#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/Settings.h"
#include "core/TextAid.h"

namespace
{

qsizetype utf8Size(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

// The longest start of the text whose UTF-8 takes at most maxBytes, cut only between whole
// characters as a reader sees them (a letter keeps its accents, a surrogate pair its two halves).
QString leftUtf8Bytes(const QString& text, qsizetype maxBytes)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        bytes += utf8Size(QStringView(text).mid(kept, next - kept));
        if (bytes > maxBytes)
            break;
        kept = next;
    }
    return text.left(kept);
}

} // namespace

QString ExportFileName(const ExportName& name)
{
    QString vehicle = name.vehicle;
    if (name.bracketsAsParentheses)
        vehicle.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char(']'), QLatin1Char(')'));
    const QString text = vehicle.isEmpty() ? name.title : name.title + name.separator + vehicle;
    QString suffix;
    if (name.stamp.isValid())
        suffix = QStringLiteral(" (") + name.stamp.toString(QStringLiteral("dd-MM-yyyy hh-mm-ss")) +
                 QLatin1Char(')');
    suffix += QLatin1Char('.') + name.extension;
    // Sanitised whole first, so that a cut can never bring a dot or a blank to the front.
    const QString base = SanitizeFileName(text, int(text.size()));
    return leftUtf8Bytes(base, MaxFileNameBytes - utf8Size(suffix)).trimmed() + suffix;
}

QString PrepareExportFolder()
{
    const QString folder = Settings::ExportFolder();
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        throw FileError(DelphiFormat(Preloz("Dialogs", "ExportFolderIsFile"), {folder}));
    if (!EnsureFolder(folder))
        throw FileError(DelphiFormat(Preloz("Dialogs", "CantCreateExportFolder"), {folder}));
    return folder;
}

QString ExportFilePath(const ExportName& name)
{
    return JoinPath(PrepareExportFolder(), ExportFileName(name));
}
