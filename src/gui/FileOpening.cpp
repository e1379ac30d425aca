#include "gui/FileOpening.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeType>
#include <QUrl>

#include "core/TextAid.h"
#include "gui/FileTypeNames.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"

namespace
{

// "PDF document (application/pdf)": the type's name in the program's language and the type itself.
QString typeText(const QString& path)
{
    return FileTypeText(path);
}

// Opens `target`; when it does not open, shows the text of `noProgramKey` or of `notStartedKey`
// (section "Dialogs"), whichever says why, filled with `arguments`.
bool openLocal(const QString& target, const char* noProgramKey, const char* notStartedKey,
               const QStringList& arguments)
{
    const QUrl url = QUrl::fromLocalFile(target);
    if (platform().openUrl(url))
        return true;
    // The desktop has just asked for the program (each question takes a while): its answer
    // stands when it gave one.
    const bool program = !RefusedForWantOfProgram(url) && HasProgramForFile(target);
    const char* key = program ? notStartedKey : noProgramKey;
    ShowError(DelphiFormat(Preloz("Dialogs", key), arguments));
    return false;
}

} // namespace

bool OpenDocumentFile(const QString& path, const QString& shownName)
{
    return openLocal(path, "DocumentNoProgram", "DocumentNotOpened", {shownName, typeText(path)});
}

bool OpenExportedFile(const QString& path)
{
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return openLocal(path, "ExportNoProgram", "ExportNotOpened", {file, typeText(path)});
}

bool OpenExportFolder(const QString& path)
{
    const QFileInfo written(path);
    return openLocal(written.absolutePath(), "ExportFolderNoProgram", "ExportFolderNotOpened",
                     {QDir::toNativeSeparators(written.absoluteFilePath())});
}
