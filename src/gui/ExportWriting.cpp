#include "gui/ExportWriting.h"

#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "gui/FileOpening.h"
#include "gui/MessageBoxes.h"
#include "store/Database.h"

QString WriteExport(QWidget* owner, const ExportName& name, const std::function<void(QIODevice&)>& write,
                    const ExportOutcome& outcome, const QString& progressText, LongWork::Attach attach)
{
    Q_ASSERT(qstrcmp(outcome.failure.section, "Dialogs") == 0);
    QString path;
    try {
        path = ExportFilePath(name);
        const bool done = LongWork::run(
            owner, progressText.isEmpty() ? Preloz("Dialogs", "ExportingData") : progressText,
            [&] {
                SaveFileWhole(path, [&](QIODevice& device) {
                    write(device);
                    // A stop asked for while the last part was written keeps no file either.
                    LongOperation::step();
                });
            },
            attach);
        if (!done)
            return QString();
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return QString();
    } catch (const std::exception& e) {
        ShowStandardError(QString::fromLatin1(outcome.failure.key), e);
        return QString();
    }
    if (outcome.createdInfo)
        ShowInfo(Preloz(*outcome.createdInfo));
    if (outcome.opens == ExportOpens::Nothing)
        return path;
    if (outcome.opens == ExportOpens::File)
        OpenExportedFile(path);
    else
        OpenExportFolder(path);
    return path;
}
