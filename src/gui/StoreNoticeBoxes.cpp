/*
 * Turns store notices into the program's boxes one at a time, and wraps the store's backups so
 * that whatever they report is shown before their success is returned.
 */
#include "gui/StoreNoticeBoxes.h"

#include "gui/Acting.h"
#include "gui/MessageBoxes.h"
#include "gui/SystemMessages.h"
#include "store/Backup.h"

namespace
{

void show(const StoreNotice& notice)
{
    switch (notice.kind) {
    case StoreNotice::Kind::Error:
        ShowError(notice.text);
        return;
    case StoreNotice::Kind::Information:
        ShowInfo(notice.text);
        return;
    // A standard error is told through Acting::Failure with the operation's key, not shown as a
    // plain text box.
    case StoreNotice::Kind::StandardError:
        Acting::Failure(notice.error).tell(notice.operationKey);
        return;
    case StoreNotice::Kind::SystemError:
        ShowSystemError(notice.text);
        return;
    case StoreNotice::Kind::SystemInformation:
        ShowSystemInformation(notice.text, notice.caption);
        return;
    case StoreNotice::Kind::SystemMessage:
        ShowSystemMessage(notice.text);
        return;
    }
}

bool shown(const BackupOutcome& outcome)
{
    ShowStoreNotices(outcome.notices);
    return outcome.made;
}

} // namespace

void ShowStoreNotices(const StoreNotices& notices)
{
    for (const StoreNotice& notice : notices)
        show(notice);
}

bool CreateDatabaseBackup(const QString& description, bool byUser, QString* file)
{
    const BackupOutcome outcome = BackupDatabase(description, byUser);
    // The path is handed back before the notices show, whether or not the backup was made.
    if (file)
        *file = outcome.file;
    return shown(outcome);
}

bool CreateImportBackup()
{
    return shown(ImportBackup());
}
