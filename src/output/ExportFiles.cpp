#include "output/ExportFiles.h"

#include <QDir>
#include <QFileInfo>

#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/Settings.h"
#include "core/TextAid.h"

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
    return LeftUtf8Bytes(base, MaxFileNameBytes - Utf8Size(suffix)).trimmed() + suffix;
}

QString PrepareExportFolder()
{
    const QString folder = Settings::ExportFolder();
    // Without its trailing "/": a file of that name is not found through "name/".
    const QFileInfo info(QDir::cleanPath(folder));
    if (info.exists() && !info.isDir())
        throw FileError(FillPlaceholders(Preloz("Dialogs", "ExportFolderIsFile"), {folder}));
    if (!EnsureFolder(folder))
        throw FileError(FillPlaceholders(Preloz("Dialogs", "CantCreateExportFolder"), {folder}));
    return folder;
}

QString ExportFilePath(const ExportName& name)
{
    return JoinPath(PrepareExportFolder(), ExportFileName(name));
}
