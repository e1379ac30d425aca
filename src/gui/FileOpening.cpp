/*
 * Hands local files, folders and addresses to the platform opener and, when it reports a failure,
 * shows an error box built from a key pair chosen by the caller. Every public function funnels
 * into openTelling, which picks the "no program" or "not opened" text and appends the opener's
 * detail. Their boolean result reflects only an answer the opener gave before openUrl returned.
 */
#include "gui/FileOpening.h"

#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/AppContext.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/FileTypeNames.h"
#include "gui/MessageBoxes.h"
#include "store/DocumentSlots.h"

namespace
{

// Opens `url`; when it does not open, shows the text of `noProgramKey` or of `notOpenedKey`
// (section "Dialogs"), whichever says why, filled with `arguments`, and what the opener said.
bool openTelling(const QUrl& url, const char* noProgramKey, const char* notOpenedKey,
                 const QStringList& arguments, const OpeningDone& then = {})
{
    // Shared because the callback is copied into the opener and may run after this function has
    // returned; the flag then outlives the stack frame.
    const auto failed = std::make_shared<bool>(false);
    platform().openUrl(url, [=](const OpeningOutcome& outcome) {
        if (!outcome.opened()) {
            *failed = true;
            // Only NoProgram selects the first key; every other failed result uses the "not
            // opened" text.
            const bool noProgram = outcome.result == OpeningOutcome::Result::NoProgram;
            QString text =
                FillPlaceholders(Preloz("Dialogs", noProgram ? noProgramKey : notOpenedKey), arguments);
            // The opener's own explanation, when there is one, follows the localized text after a
            // blank line.
            if (!outcome.detail.isEmpty())
                text += QStringLiteral("\n\n") + outcome.detail;
            ShowError(text);
        }
        // Called for success and failure alike, and after the error box.
        if (then)
            then(outcome);
    });
    // False only when the callback already ran with a failure; an answer that comes later leaves
    // this true.
    return !*failed;
}

bool openLocal(const QString& target, const char* noProgramKey, const char* notOpenedKey,
               const QStringList& arguments)
{
    return openTelling(QUrl::fromLocalFile(target), noProgramKey, notOpenedKey, arguments);
}

} // namespace

bool OpenDocumentFile(const QString& path, const QString& shownName)
{
    return openLocal(path, "DocumentNoProgram", "DocumentNotOpened", {shownName, FileTypeText(path)});
}

bool OpenDocumentCopy(const QString& path, const QString& shownName)
{
    QString copy;
    // A copy that cannot be made is told by its own message (which names the file), not as a
    // failed operation.
    const Acting::Tried tried = Acting::Try([&] {
        copy =
            Documents::WriteTemporaryCopyOfFile(path, SysAid::TemporaryCopyFolder(appContext().TempFolder));
    });
    if (tried.failure) {
        ShowError(tried.failure.message());
        return false;
    }
    return OpenDocumentFile(copy, shownName);
}

bool OpenExportedFile(const QString& path)
{
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // The box shows the absolute path with native separators, while the opener is given the path
    // as passed.
    return openLocal(path, "ExportNoProgram", "ExportNotOpened", {file, FileTypeText(path)});
}

bool OpenExportFolder(const QString& path)
{
    const QFileInfo written(path);
    // The folder is opened, but the box names the written file's full path.
    return openLocal(written.absolutePath(), "ExportFolderNoProgram", "ExportFolderNotOpened",
                     {QDir::toNativeSeparators(written.absoluteFilePath())});
}

bool OpenFolder(const QString& folder)
{
    return openLocal(folder, "FolderNoProgram", "FolderNotOpened",
                     {QDir::toNativeSeparators(QDir(folder).absolutePath())});
}

bool OpenAddress(const QUrl& url, const OpeningDone& then)
{
    return openTelling(url, "AddressNoProgram", "AddressNotOpened", {url.toDisplayString()}, then);
}
