#include "store/Backup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "store/Connection.h"
#include "store/DatabaseFile.h"
#include "store/EngineWarmUp.h"
#include "store/FirebirdService.h"
#include "store/LocalDatabase.h"

namespace
{

QString timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd-MM-yyyy hh-mm-ss"));
}

// Holds the main file of the local database still: from BEGIN BACKUP to END BACKUP the engine
// writes every change into a difference file beside it ("<file>.delta") and merges it back at
// the end. The statements run on an attachment of their own: the lock changes only when its
// statement commits, and the caller's transaction must stay as it is.
class BackupLock
{
public:
    BackupLock() : m_db(QStringLiteral("BackupLock"))
    {
        m_db.open(LocalConnectionParams());
        // A lock left by a copy that never finished (the program ended during it) is taken over
        // and ended with this copy; otherwise no backup could be made any more.
        if (Scalar(m_db, QStringLiteral("SELECT mon$backup_state FROM mon$database")).toInt() != kLocked)
            Exec(m_db, QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
    }
    ~BackupLock()
    {
        try {
            release();
        } catch (const VozlogError&) {
        }
    }
    BackupLock(const BackupLock&) = delete;
    BackupLock& operator=(const BackupLock&) = delete;

    // Ends the lock; the changes made meanwhile reach the main file. Throws DatabaseError.
    void release()
    {
        if (!m_db.isOpen())
            return;
        try {
            Exec(m_db, QStringLiteral("ALTER DATABASE END BACKUP"));
        } catch (...) {
            m_db.close();
            throw;
        }
        m_db.close();
    }

private:
    static constexpr int kLocked = 1; // mon$backup_state: 0 normal, 1 locked, 2 merging

    Database m_db;
};

// The header page of a Firebird 3 database (on-disk structure 12), as far as read here: the
// page size at byte 16, the structure's version at 18 (12, with the flag 0x8000), the flags at
// 42 with the backup state in the bits 0x0C00. Numbers are little-endian, as the engine writes
// them on this machine.
constexpr int kHeaderPageSizeAt = 16;
constexpr int kHeaderOdsAt = 18;
constexpr int kHeaderFlagsAt = 42;
constexpr quint16 kOdsVersion = 12;
constexpr quint16 kBackupStateMask = 0x0C00;
constexpr quint16 kBackupStateLocked = 0x0400;

quint16 readUInt16(const QByteArray& bytes, int at)
{
    return quint16(uchar(bytes.at(at)) | (uchar(bytes.at(at + 1)) << 8));
}

// The beginning of the header page, up to and with the flags; empty when the file is no database
// of this Firebird version.
QByteArray readHeader(QFile& file)
{
    const QByteArray header = file.read(kHeaderFlagsAt + 2);
    if (header.size() < kHeaderFlagsAt + 2 || (readUInt16(header, kHeaderOdsAt) & 0x7FFF) != kOdsVersion ||
        readUInt16(header, kHeaderPageSizeAt) < 1024)
        return {};
    return header;
}

// A copy taken under the backup lock says in its header that its changes are kept in a
// difference file beside it, and the engine will not open it without that file. The copy is
// complete as it stands (the lock held it still), so its state is set back to normal: what the
// engine's nbackup tool does with its fix-up (-F), which Firebird 3's services cannot do.
// Throws FileError.
void clearBackupLockState(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw FileError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    const QByteArray header = readHeader(file);
    if (header.isEmpty())
        throw FileError(QStringLiteral("%1 is not a database of this Firebird version.").arg(path));
    const quint16 flags = readUInt16(header, kHeaderFlagsAt);
    if ((flags & kBackupStateMask) == 0)
        return;
    if ((flags & kBackupStateMask) != kBackupStateLocked)
        throw FileError(QStringLiteral("%1 was copied in an unexpected backup state.").arg(path));
    const quint16 cleared = flags & ~kBackupStateMask;
    const char bytes[2] = {char(cleared & 0xFF), char(cleared >> 8)};
    if (!file.seek(kHeaderFlagsAt) || file.write(bytes, 2) != 2 || !file.flush() ||
        ::fsync(file.handle()) != 0)
        throw FileError(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

// Copies the local database file to a backup file of that description and returns its path;
// throws FileError or DatabaseError.
QString copyDatabaseTo(const QString& description, bool byUser)
{
    const QString folder = BackupFolder();
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("The backup folder %1 cannot be created.").arg(folder));
    // Inside long work the copy stops at its next chunk when the work is stopped, leaving no file.
    // A copy the user asked for is the whole work, and shows how far it is; an automatic one is a
    // step of other work, whose progress it leaves alone.
    const std::function<void()> afterChunk =
        byUser ? CopySteps(LocalDatabasePath(), 0, 1) : std::function<void()>(LongOperation::step);
    const QString target = JoinPath(folder, LocalBackupFileName(Now(), description, byUser));
    CopyDatabaseSnapshot(target, afterChunk);
    return target;
}

int keptBackups()
{
    return Settings::PocetZaloh.read();
}

// One box that says why. A copy the user asked for stops nothing else; an automatic one stops
// the operation it was made for.
BackupOutcome backupFailure(const VozlogError& error, bool byUser)
{
    // Whatever the caller was about to write is abandoned with it.
    Database::main().abandonTransaction();
    return {
        false,
        {StoreNotice::standardError(
            byUser ? QStringLiteral("CantBackupDB") : QStringLiteral("CantBackupDBActionTerminate"), error)},
        {}};
}

BackupOutcome createServerBackup(const QString& description, bool byUser)
{
    const ConnectionParams params = RemoteConnectionParams();
    ServerLocation location;
    if (!SplitServerLocation(params.databaseName, &location))
        return {};
    QString target;
    try {
        // The server's own file would be its user's, readable as its umask allows: the backup comes
        // through the service into a file of this user's, for the owner only.
        const QString folder = BackupFolder();
        if (!QDir().mkpath(folder))
            throw FileError(QStringLiteral("The backup folder %1 cannot be created.").arg(folder));
        target = JoinPath(folder, ServerBackupLocalName(location.path, Now(), description));
        WholeFileSave file(target, FileAccess::OwnerOnly);
        BackupDatabaseInto(ServiceTarget{location.server, params.user, params.password}, location.path,
                           file.device());
        file.commit();
    } catch (const VozlogError& e) {
        return backupFailure(e, byUser);
    }
    return {true, {}, target};
}

} // namespace

void CopyDatabaseSnapshot(const QString& target, const std::function<void()>& afterChunk)
{
    // Only the program's connection writes the file (no other process can open it embedded):
    // while it is closed, the file is copied as it is. That is also how a file of an older
    // engine, which cannot be attached, is copied before its conversion.
    std::optional<BackupLock> lock;
    if (Database::main().isOpen())
        lock.emplace();
    WholeFileSave copy(target, FileAccess::OwnerOnly);
    CopyFileInto(LocalDatabasePath(), copy, afterChunk);
    if (lock) {
        lock->release();
        clearBackupLockState(copy.temporaryPath());
    }
    copy.commit();
}

bool EndLeftoverBackupState()
{
    // Most starts end here: the header says the file is in no backup state, and nothing attaches.
    QFile file(LocalDatabasePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = readHeader(file);
    file.close();
    if (header.isEmpty() || (readUInt16(header, kHeaderFlagsAt) & kBackupStateMask) == 0)
        return false;
    // The engine may still be opening the file for the start's warm-up: an attach meanwhile would
    // wait for it.
    EngineWarmUp::settle();
    Database db(QStringLiteral("LeftoverBackupState"));
    db.open(LocalConnectionParams());
    // A merge that was broken off shows as held again once attached: END BACKUP takes it up.
    if (Scalar(db, QStringLiteral("SELECT mon$backup_state FROM mon$database")).toInt() == 0)
        return false;
    Exec(db, QStringLiteral("ALTER DATABASE END BACKUP"));
    db.close();
    return true;
}

QString BackupFolder()
{
    return WithTrailingSlash(
        Settings::AdresarZalohy.read(settings(), Settings::DefaultBackupFolder(appContext().DataFolder)));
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

QString ServerBackupLocalName(const QString& databasePath, const QDateTime& time, const QString& description)
{
    const QString onServer = ServerBackupFileName(databasePath, time, description);
    const int separator =
        std::max(onServer.lastIndexOf(QLatin1Char('/')), onServer.lastIndexOf(QLatin1Char('\\')));
    return onServer.mid(separator + 1);
}

QFileInfoList ListBackups(bool all)
{
    const QString path = BackupFolder();
    // QDir lists an unreadable folder as empty; the reason is asked of the system instead.
    if (DIR* handle = ::opendir(QFile::encodeName(path).constData()))
        ::closedir(handle);
    else if (errno != ENOENT)
        throw FileError(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    QDir folder(path);
    const QStringList patterns = all ? QStringList{QStringLiteral("*.b??"), QStringLiteral("*.fbk")}
                                     : QStringList{QStringLiteral("*.bkp")};
    QFileInfoList files = folder.entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::System);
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
    try {
        for (QFileInfoList copies = ListBackups(false); copies.size() > keep; copies = ListBackups(false)) {
            if (!QFile::remove(copies.last().absoluteFilePath()))
                return;
        }
    } catch (const FileError&) {
        // An unreadable folder leaves its copies as they are.
    }
}

BackupOutcome BackupDatabase(const QString& description, bool byUser)
{
    if (RemoteDatabaseChosen())
        return createServerBackup(description, byUser);
    QString target;
    try {
        target = copyDatabaseTo(description, byUser);
    } catch (const VozlogError& e) {
        return backupFailure(e, byUser);
    }
    if (byUser)
        return {true, {}, target};
    PruneAutomaticBackups(keptBackups());
    return {true,
            {StoreNotice::of(StoreNotice::Kind::Information, Preloz("Dialogs", "DBBackupCreated"))},
            target};
}

BackupOutcome ImportBackup()
{
    return BackupDatabase(Preloz("Other", "BeforeImport"), false);
}

bool CreateStartupBackup()
{
    if (RemoteDatabaseChosen())
        return false;
    try {
        copyDatabaseTo(Preloz("Other", "BackupDBAutomat"), false);
    } catch (const VozlogError&) {
        return false;
    }
    PruneAutomaticBackups(keptBackups());
    return true;
}
