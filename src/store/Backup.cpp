#include "store/Backup.h"

#include <algorithm>

#include <QDir>
#include <QRegularExpression>

#include "core/AppContext.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/SystemMessages.h"
#include "core/TextAid.h"
#include "store/Connection.h"
#include "store/DatabaseFile.h"
#include "store/FirebirdService.h"
#include "store/LocalDatabase.h"

namespace
{

QString timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd-MM-yyyy hh-mm-ss"));
}

// Copies the local database file to a backup file of that description; throws FileError.
void copyDatabaseTo(const QString& description, bool byUser)
{
    const QString folder = BackupFolder();
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("The backup folder %1 cannot be created.").arg(folder));
    CopyFileAtomically(LocalDatabasePath(),
                       JoinPath(folder, LocalBackupFileName(Now(), description, byUser)));
}

int keptBackups()
{
    return settings().ReadInteger(QStringLiteral("obecne"), QStringLiteral("PocetZaloh"), 0);
}

void showBackupFailure()
{
    ShowSystemError(Preloz("Dialogs", "CantBackupDBActionTerminate"));
    // Whatever the caller was about to write is abandoned with it.
    Database::main().abandonTransaction();
}

bool createServerBackup(const QString& description)
{
    const ConnectionParams params = RemoteConnectionParams();
    ServerLocation location;
    if (!SplitServerLocation(params.databaseName, &location))
        return false;
    try {
        BackupDatabase(ServiceTarget{location.server, params.user, params.password}, location.path,
                       ServerBackupFileName(location.path, Now(), description));
    } catch (const VozlogError&) {
        showBackupFailure();
        return false;
    }
    return true;
}

} // namespace

QString BackupFolder()
{
    return WithTrailingSlash(
        settings().ReadString(QStringLiteral("adresare"), QStringLiteral("zalohy"),
                              JoinPath(appContext().DataFolder, QStringLiteral("backup/"))));
}

QString BackupDescriptionForFileName(const QString& description)
{
    if (description.isEmpty())
        return description;
    static const QRegularExpression dots(QStringLiteral("\\.{2,}"));
    return SanitizeFileName(description).replace(dots, QStringLiteral("_"));
}

QString LocalBackupFileName(const QDateTime& time, const QString& description, bool byUser)
{
    return QStringLiteral("Vozlog (") + timeText(time) + QStringLiteral(") -") +
           BackupDescriptionForFileName(description) +
           (byUser ? QStringLiteral("-.bak") : QStringLiteral("-.bkp"));
}

bool SplitServerLocation(const QString& location, ServerLocation* result)
{
    ServerLocation split;
    if (location.contains(QStringLiteral("\\\\"))) {
        // "\\srv\C:\path": the server between the leading backslashes and the drive's backslash.
        const int drive = location.indexOf(QStringLiteral(":\\"));
        if (drive < 4)
            return false;
        split.server = location.mid(2, drive - 4);
        split.path = location.mid(drive - 1);
    } else {
        const int colon = location.indexOf(QLatin1Char(':'));
        if (colon < 0 || location.mid(colon + 1).startsWith(QLatin1Char('\\')))
            return false;
        split.server = location.left(colon);
        split.path = location.mid(colon + 1);
    }
    if (split.server.trimmed().isEmpty() || split.path.isEmpty())
        return false;
    *result = split;
    return true;
}

QString ServerBackupFileName(const QString& databasePath, const QDateTime& time, const QString& description)
{
    QString base = databasePath;
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    const int separator = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (dot > separator)
        base.truncate(dot);
    return base + QStringLiteral(" (") + timeText(time) + QStringLiteral(") -") +
           BackupDescriptionForFileName(description) + QStringLiteral("-.fbk");
}

QFileInfoList ListBackups(bool all)
{
    QDir folder(BackupFolder());
    QFileInfoList files = folder.entryInfoList({all ? QStringLiteral("*.b??") : QStringLiteral("*.bkp")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        if (a.lastModified() != b.lastModified())
            return a.lastModified() > b.lastModified();
        return a.fileName() > b.fileName();
    });
    return files;
}

void PruneAutomaticBackups(int keep)
{
    if (keep <= 0)
        return;
    for (QFileInfoList copies = ListBackups(false); copies.size() > keep; copies = ListBackups(false)) {
        if (!QFile::remove(copies.last().absoluteFilePath()))
            return;
    }
}

bool CreateDatabaseBackup(const QString& description, bool byUser)
{
    if (appContext().RemoteDatabase)
        return createServerBackup(description);
    try {
        copyDatabaseTo(description, byUser);
    } catch (const VozlogError&) {
        showBackupFailure();
        return false;
    }
    if (byUser)
        return true;
    ShowInfo(Preloz("Dialogs", "DBBackupCreated"));
    PruneAutomaticBackups(keptBackups());
    return true;
}

bool CreateStartupBackup()
{
    if (appContext().RemoteDatabase)
        return false;
    try {
        copyDatabaseTo(Preloz("Other", "BackupDBAutomat"), false);
    } catch (const VozlogError&) {
        return false;
    }
    PruneAutomaticBackups(keptBackups());
    return true;
}
