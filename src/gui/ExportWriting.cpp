#include "gui/ExportWriting.h"

#include <QFileInfo>
#include <QUrl>

#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"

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
