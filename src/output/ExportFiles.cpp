#include "output/ExportFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"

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
        throw FileError(DelphiFormat(Preloz("Dialogs", "ExportFolderIsFile"), {folder}));
    if (!EnsureFolder(folder))
        throw FileError(DelphiFormat(Preloz("Dialogs", "CantCreateExportFolder"), {folder}));
    return folder;
}

QString ExportFilePath(const ExportName& name)
{
    return JoinPath(PrepareExportFolder(), ExportFileName(name));
}

QString WriteExport(const ExportName& name, const std::function<void(QIODevice&)>& write,
                    const ExportOutcome& outcome, const std::function<void()>& whenWritten)
{
    Q_ASSERT(qstrcmp(outcome.failure.section, "Dialogs") == 0);
    QString path;
    try {
        path = ExportFilePath(name);
        SaveFileWhole(path, write);
    } catch (const std::exception& e) {
        if (whenWritten)
            whenWritten();
        ShowStandardError(QString::fromLatin1(outcome.failure.key), e);
        return QString();
    }
    if (whenWritten)
        whenWritten();
    if (outcome.createdInfo)
        ShowInfo(Preloz(*outcome.createdInfo));
    if (outcome.opens == ExportOpens::Nothing)
        return path;
    const QFileInfo written(path);
    platform().openUrl(QUrl::fromLocalFile(outcome.opens == ExportOpens::File ? written.absoluteFilePath()
                                                                              : written.absolutePath()));
    return path;
}
