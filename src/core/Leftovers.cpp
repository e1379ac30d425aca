#include "core/Leftovers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "core/TemporaryNames.h"

namespace
{

const char kLockName[] = ".vozlog.lock";

// How long a start waits for another program that is removing the leftovers of a folder.
constexpr int kShareAttempts = 50;
constexpr int kShareWaitMilliseconds = 100;

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Cleaning
{
public:
    Cleaning(int folder, QString path, QStringList& failures)
        : m_folder(folder), m_path(std::move(path)), m_failures(failures)
    {
    }

    void run(const QList<TemporaryNames::Place>& places)
    {
        for (const QByteArray& name : entries(m_folder)) {
            const TemporaryNames::Pattern* pattern = patternOf(QFile::decodeName(name), places);
            if (pattern && pattern->folder)
                removeFolder(name);
            else if (pattern)
                removeFile(name);
        }
    }

private:
    static const TemporaryNames::Pattern* patternOf(const QString& name,
                                                    const QList<TemporaryNames::Place>& places)
    {
        for (const TemporaryNames::Pattern& pattern : TemporaryNames::kAll) {
            if (pattern.varying == TemporaryNames::Varying::ProcessId)
                continue; // the copies of a process that may still run
            if ((pattern.place == TemporaryNames::Place::AnyFolder || places.contains(pattern.place)) &&
                pattern.matches(name))
                return &pattern;
        }
        return nullptr;
    }

    // The names in an open folder, read before anything is removed from it.
    static QList<QByteArray> entries(int folder)
    {
        QList<QByteArray> names;
        const int listing = ::dup(folder);
        DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!dir) {
            if (listing >= 0)
                ::close(listing);
            return names;
        }
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        }
        ::closedir(dir);
        return names;
    }

    static bool ours(const struct stat& st) { return st.st_uid == ::getuid(); }

    void failed(const QString& folderPath, const QByteArray& name, int error)
    {
        m_failures << folderPath + QLatin1Char('/') + QFile::decodeName(name) + QStringLiteral(": ") +
                          reasonOf(error);
    }

    // A file of ours (a link is not what a save leaves: it stays).
    void removeFile(const QByteArray& name)
    {
        struct stat st {
        };
        if (::fstatat(m_folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            !ours(st))
            return;
        if (::unlinkat(m_folder, name.constData(), 0) != 0 && errno != ENOENT)
            failed(m_path, name, errno);
    }

    // A save's folder of ours with the files the writer left in it. Anything else in it (which
    // no save puts there) keeps the folder, and is told.
    void removeFolder(const QByteArray& name)
    {
        struct stat st {
        };
        if (::fstatat(m_folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
            !ours(st))
            return;
        const int inner =
            ::openat(m_folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
            failed(m_path, name, errno);
            return;
        }
        const QString innerPath = m_path + QLatin1Char('/') + QFile::decodeName(name);
        for (const QByteArray& item : entries(inner)) {
            struct stat itemStat {
            };
            if (::fstatat(inner, item.constData(), &itemStat, AT_SYMLINK_NOFOLLOW) == 0 &&
                !S_ISDIR(itemStat.st_mode) && ::unlinkat(inner, item.constData(), 0) != 0 && errno != ENOENT)
                failed(innerPath, item, errno);
        }
        ::close(inner);
        if (::unlinkat(m_folder, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
            failed(m_path, name, errno);
    }

    int m_folder;
    QString m_path;
    QStringList& m_failures;
};

// A shared lock on `lock`, waiting a while for a program that holds it alone to finish.
bool share(int lock)
{
    for (int attempt = 0; attempt < kShareAttempts; ++attempt) {
        if (::flock(lock, LOCK_SH | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        QThread::msleep(kShareWaitMilliseconds);
    }
    return false;
}

} // namespace

TemporaryFilesClaims::~TemporaryFilesClaims()
{
    for (const Claim& claim : m_claims)
        ::close(claim.lock);
}

QStringList TemporaryFilesClaims::claimAndClean(const QString& lockFolder,
                                                const QList<TemporaryFilesFolder>& folders,
                                                const std::function<void()>& whileAlone)
{
    const QString resolvedLockFolder = QFileInfo(lockFolder).canonicalFilePath();
    if (resolvedLockFolder.isEmpty())
        return {};
    // One lock per folder, taken once: a second lock of this program on the same file would stand
    // against its first.
    if (std::find(m_claims.begin(), m_claims.end(), resolvedLockFolder) != m_claims.end())
        return {};
    const QByteArray lockPath =
        QFile::encodeName(resolvedLockFolder + QLatin1Char('/') + QLatin1String(kLockName));
    const int lock = ::open(lockPath.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return {};
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        // Another program runs: its files stay; this one claims the folders as it does.
        if (share(lock))
            m_claims.push_back({resolvedLockFolder, lock});
        else
            ::close(lock);
        return {};
    }
    m_claims.push_back({resolvedLockFolder, lock});

    // No other program uses the folders: what is there was left by one that ended.
    QList<TemporaryFilesFolder> distinct;
    for (const TemporaryFilesFolder& folder : folders) {
        const QString resolved = QFileInfo(folder.path).canonicalFilePath();
        if (resolved.isEmpty() || m_cleaned.contains(resolved))
            continue;
        auto same = std::find_if(distinct.begin(), distinct.end(),
                                 [&](const TemporaryFilesFolder& d) { return d.path == resolved; });
        if (same == distinct.end())
            distinct << TemporaryFilesFolder{resolved, folder.places};
        else
            same->places << folder.places;
    }
    QStringList failures;
    for (const TemporaryFilesFolder& folder : std::as_const(distinct)) {
        const int fd = ::open(QFile::encodeName(folder.path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        Cleaning(fd, folder.path, failures).run(folder.places);
        ::close(fd);
        m_cleaned << folder.path;
    }
    if (whileAlone)
        whileAlone();
    // Claimed from now on as every other program claims it.
    ::flock(lock, LOCK_SH);
    return failures;
}
