/*
 * Runs an export in two guarded stages through Acting::Run: the file's path is named first, then
 * SaveFileWhole writes it as long work, and one lambda maps any failure of either stage to its
 * message key. The information box and the opening of the file or folder come only after both
 * stages succeed.
 */
#include "gui/ExportWriting.h"

#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "gui/Acting.h"
#include "gui/FileOpening.h"
#include "gui/MessageBoxes.h"
#include "store/Database.h"

QString WriteExport(QWidget* owner, const ExportName& name, const std::function<void(QIODevice&)>& write,
                    const ExportOutcome& outcome, const QString& progressText, LongWork::Attach attach)
{
    // The failure key is looked up in "Dialogs" when the error box is shown, so the outcome has to
    // name a key of that section.
    Q_ASSERT(qstrcmp(outcome.failure.section, "Dialogs") == 0);
    // Reading the rows is the database's failure, naming or writing the file the export's own.
    const auto failure = [&outcome](const std::exception& e) {
        return dynamic_cast<const DatabaseError*>(&e) ? QStringLiteral("CantObtainData")
                                                      : QString::fromLatin1(outcome.failure.key);
    };
    QString path;
    // Naming the path runs without the long-work options, so no progress appears before the file
    // has a name.
    if (!Acting::Run(failure, [&] { path = ExportFilePath(name); }))
        return QString();
    const Acting::AsLongWork work{
        owner, progressText.isEmpty() ? Preloz("Dialogs", "ExportingData") : progressText, attach};
    if (!Acting::Run(
            failure,
            [&] {
                SaveFileWhole(path, [&](QIODevice& device) {
                    write(device);
                    // A stop asked for while the last part was written keeps no file either.
                    LongOperation::step();
                });
            },
            work))
        return QString();
    // Reached only after a finished write; a stop or failure returned empty above, so no box is
    // shown then.
    if (outcome.createdInfo)
        ShowInfo(Preloz(*outcome.createdInfo));
    if (outcome.opens == ExportOpens::Nothing)
        return path;
    // Any other value opens the export folder.
    if (outcome.opens == ExportOpens::File)
        OpenExportedFile(path);
    else
        OpenExportFolder(path);
    return path;
}
