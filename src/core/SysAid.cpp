#include "core/SysAid.h"

#include <cerrno>
#include <csignal>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/InstallLayout.h"
#include "core/TemporaryNames.h"

namespace SysAid
{

QString getDataAplikaciPath()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return path.isEmpty() ? QString() : QDir(path).absolutePath() + QLatin1Char('/');
}

namespace
{

// A folder only this user can enter: created 0700, or an existing one owned by us, not a link.
bool privateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {
    };
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

QString copyFolderName(qint64 pid)
{
    return TemporaryNames::kDocumentCopies.with(QString::number(pid));
}

// The private folder without its trailing "/" (a trailing "/" would make the system follow a
// link in its place).
QByteArray nativeFolder(const QString& tempFolder)
{
    QString path = tempFolder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFile::encodeName(path);
}

// Removes the copies folder `name` inside the open folder `parent`: the files and links directly
// in it, then the folder. Anything else in it (which the program never puts there) keeps the
// folder. A folder that is a link or not ours is left alone.
void removeCopyFolder(int parent, const char* name)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid()) {
        ::close(fd);
        return;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        struct stat item {
        };
        if (::fstatat(fd, entry->d_name, &item, AT_SYMLINK_NOFOLLOW) == 0 &&
            (S_ISREG(item.st_mode) || S_ISLNK(item.st_mode)))
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Calls `remove` with the open private folder; nothing when it cannot be opened as a folder.
template <typename F> void inPrivateFolder(const QString& tempFolder, F remove)
{
    if (tempFolder.isEmpty())
        return;
    const int fd =
        ::open(nativeFolder(tempFolder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    remove(fd);
    ::close(fd);
}

// A process that the system does not know (one of another user counts as running).
bool processGone(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && ::kill(pid_t(pid), 0) != 0 &&
           errno == ESRCH;
}

} // namespace

QString GetTempDirectory()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && privateFolder(runtime + QStringLiteral("/vozlog")))
        return runtime + QStringLiteral("/vozlog/");
    const QString fallback = QDir::tempPath() + QStringLiteral("/vozlog-") + QString::number(::getuid());
    return privateFolder(fallback) ? fallback + QLatin1Char('/') : QString();
}

QString TemporaryCopyFolder(const QString& tempFolder)
{
    if (tempFolder.isEmpty())
        return QString();
    const QString folder = QString::fromLocal8Bit(nativeFolder(tempFolder)) + QLatin1Char('/') +
                           copyFolderName(QCoreApplication::applicationPid());
    return privateFolder(folder) ? folder + QLatin1Char('/') : QString();
}

void RemoveTemporaryCopies(const QString& tempFolder)
{
    const QByteArray own = QFile::encodeName(copyFolderName(QCoreApplication::applicationPid()));
    inPrivateFolder(tempFolder, [&own](int fd) { removeCopyFolder(fd, own.constData()); });
}

void RemoveLeftoverTemporaryCopies(const QString& tempFolder)
{
    const qint64 own = QCoreApplication::applicationPid();
    inPrivateFolder(tempFolder, [own](int fd) {
        const int listing = ::dup(fd);
        DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!dir) {
            if (listing >= 0)
                ::close(listing);
            return;
        }
        QList<QByteArray> left;
        while (const dirent* entry = ::readdir(dir)) {
            const QString found = QFile::decodeName(entry->d_name);
            const TemporaryNames::Pattern& copies = TemporaryNames::kDocumentCopies;
            if (!copies.matches(found))
                continue;
            const qint64 pid = found.mid(qstrlen(copies.prefix)).toLongLong();
            if (pid == own || processGone(pid))
                left << QByteArray(entry->d_name);
        }
        ::closedir(dir);
        for (const QByteArray& folder : left)
            removeCopyFolder(fd, folder.constData());
    });
}

QString ProgramFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return QDir(dir).absolutePath() + QLatin1Char('/');
}

QString ResourceFolder()
{
    const QString program = ProgramFolder();
    const QString shared =
        QDir::cleanPath(program + QString::fromUtf8(kDataFolderFromProgram)) + QLatin1Char('/');
    if (QFileInfo(shared + QStringLiteral("lang")).isDir())
        return shared;
    return program;
}

} // namespace SysAid

QString VersionText()
{
    return QStringLiteral("%1.%2").arg(kVersionMajor).arg(kVersionMinor);
}

QString VersionTextFull()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRelease);
}
