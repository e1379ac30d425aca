#include "core/WholeFileSave.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include "core/FileNames.h"
#include "core/TemporaryNames.h"

namespace
{

// The free space a test has set, and the one target it is set for (empty: every target).
struct SpaceForTests {
    std::mutex mutex;
    qint64 bytes = -1; // negative: the disk's own
    QString onlyTarget;
};

SpaceForTests& spaceForTests()
{
    static SpaceForTests space;
    return space;
}

qint64 spaceForTestsOf(const QString& target)
{
    SpaceForTests& space = spaceForTests();
    const std::lock_guard lock(space.mutex);
    if (space.bytes < 0 ||
        (!space.onlyTarget.isEmpty() && QFileInfo(target).absoluteFilePath() != space.onlyTarget))
        return -1;
    return space.bytes;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The umask, read without changing it (umask() would change it for every thread meanwhile).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return 022;
}

constexpr mode_t kNewFile = 0666;
constexpr mode_t kOwnerOnly = 0600;

QString randomPart()
{
    static_assert(TemporaryNames::kWholeFileSave.varying == TemporaryNames::Varying::SmallLettersDigits);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    for (int i = 0; i < TemporaryNames::kWholeFileSave.length; ++i)
        part += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return part;
}

// Syncs a folder's entries (the rename) to the disk. The rename has happened either way: a
// folder that cannot be synced is no failure of the save.
void syncFolder(const QString& folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileSaveError::FileSaveError(const QString& target, const QString& reason)
    : FileError(QStringLiteral("%1: %2").arg(target, reason)), m_target(target), m_reason(reason)
{
}

// Writes straight to the file, each write whole or failed, and keeps the first failure.
class WholeFileSave::Device : public QIODevice
{
public:
    Device(int fd, qint64 space) : m_fd(fd), m_space(space)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool failed() const { return !m_failure.isEmpty(); }
    const QString& failure() const { return m_failure; }
    qint64 written() const { return m_written; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (failed())
            return -1;
        qint64 allowed = size;
        if (m_space >= 0)
            allowed = std::min(size, std::max<qint64>(0, m_space - m_written));
        qint64 done = 0;
        while (done < allowed) {
            const ssize_t n = ::write(m_fd, data + done, size_t(allowed - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return refuse(n < 0 ? errno : ENOSPC);
            done += n;
            m_written += n;
        }
        if (done < size)
            return refuse(ENOSPC); // what the test's disk had room for is written
        return size;
    }

private:
    qint64 refuse(int error)
    {
        m_failure = systemReason(error);
        setErrorString(m_failure);
        return -1;
    }

    int m_fd;
    qint64 m_space;
    qint64 m_written = 0;
    QString m_failure;
};

WholeFileSave::WholeFileSave(const QString& target, FileAccess access, Writer writer)
    : m_target(target), m_space(spaceForTestsOf(target)), m_writer(writer)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const bool ownerOnly = access == FileAccess::OwnerOnly;
    if (target.isEmpty())
        fail(systemReason(ENOENT));

    // A file replaced keeps its rights; a link in its place is replaced like a missing file.
    struct stat existing {
    };
    if (::lstat(encoded(target).constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            fail(systemReason(EISDIR));
        if (S_ISREG(existing.st_mode))
            m_mode = existing.st_mode & 07777;
    }
    if (ownerOnly)
        m_mode = kOwnerOnly;

    if (writer == Writer::Path) {
        QByteArray pattern = encoded(JoinPath(folder, TemporaryNames::kWholeFileSaveFolder.templateName()));
        if (!::mkdtemp(pattern.data()))
            fail(systemReason(errno));
        m_privateFolder = QFile::decodeName(pattern);
        m_temporary = m_privateFolder + QLatin1Char('/') + info.fileName();
        // The writer makes the file with rights of its own choosing: they are set afterwards.
        if (m_mode == 0)
            m_mode = ownerOnly ? kOwnerOnly : kNewFile & ~currentUmask();
        return;
    }

    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = JoinPath(folder, TemporaryNames::kWholeFileSave.with(randomPart()));
        m_fd = ::open(encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      ownerOnly ? kOwnerOnly : kNewFile);
        if (m_fd >= 0) {
            m_temporary = name;
            break;
        }
        if (errno != EEXIST)
            fail(systemReason(errno));
    }
    if (m_fd < 0)
        fail(systemReason(EEXIST));
    m_device = std::make_unique<Device>(m_fd, m_space);
}

WholeFileSave::~WholeFileSave()
{
    if (!m_committed)
        discard();
}

QIODevice& WholeFileSave::device()
{
    Q_ASSERT(m_device);
    return *m_device;
}

void WholeFileSave::fail(QString reason)
{
    discard();
    throw FileSaveError(m_target, reason);
}

void WholeFileSave::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_privateFolder.isEmpty()) {
        // Whatever the writer left in the folder that was made for it.
        QDir(m_privateFolder).removeRecursively();
        m_privateFolder.clear();
    } else if (!m_temporary.isEmpty()) {
        ::unlink(encoded(m_temporary).constData());
    }
    m_temporary.clear();
    m_device.reset();
}

void WholeFileSave::finish()
{
    if (m_finished)
        return;
    if (m_temporary.isEmpty())
        fail(systemReason(ENOENT)); // discarded before
    qint64 expected = -1;
    if (m_writer == Writer::Device) {
        if (m_device->failed())
            fail(m_device->failure());
        expected = m_device->written();
    } else {
        // What the writer made must be a file of its own there, not a link to another.
        struct stat made {
        };
        if (::lstat(encoded(m_temporary).constData(), &made) != 0)
            fail(systemReason(errno));
        if (!S_ISREG(made.st_mode))
            fail(systemReason(EINVAL));
        m_fd = ::open(encoded(m_temporary).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0)
            fail(systemReason(errno));
    }
    if (m_mode != 0 && ::fchmod(m_fd, mode_t(m_mode)) != 0)
        fail(systemReason(errno));
    // A disk that takes the data only into its cache reports a failure here (or at the close).
    if (::fsync(m_fd) != 0)
        fail(systemReason(errno));
    struct stat written {
    };
    if (::fstat(m_fd, &written) != 0)
        fail(systemReason(errno));
    if (expected >= 0 && written.st_size != expected)
        fail(QStringLiteral("%1 of %2 bytes were written").arg(qint64(written.st_size)).arg(expected));
    if (m_space >= 0 && written.st_size > m_space)
        fail(systemReason(ENOSPC));
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail(systemReason(errno));
    m_device.reset();
    m_finished = true;
}

void WholeFileSave::commit()
{
    finish();
    // rename(2) replaces whatever has the name, a link too, never the file a link points to.
    if (::rename(encoded(m_temporary).constData(), encoded(m_target).constData()) != 0)
        fail(systemReason(errno));
    m_committed = true;
    m_temporary.clear();
    if (!m_privateFolder.isEmpty()) {
        ::rmdir(encoded(m_privateFolder).constData());
        m_privateFolder.clear();
    }
    syncFolder(QFileInfo(m_target).absolutePath());
}

void SaveFileWhole(const QString& target, const std::function<void(QIODevice&)>& write, FileAccess access)
{
    WholeFileSave save(target, access);
    write(save.device());
    save.commit();
}

void SaveFileWhole(const QString& target, const QByteArray& bytes, FileAccess access)
{
    SaveFileWhole(
        target, [&bytes](QIODevice& device) { device.write(bytes); }, access);
}

void SaveFileWholeAt(const QString& target, const std::function<void(const QString& temporaryPath)>& write,
                     FileAccess access)
{
    WholeFileSave save(target, access, WholeFileSave::Writer::Path);
    write(save.temporaryPath());
    save.commit();
}

bool IsWholeFileSaveTemporaryName(const QString& name, bool folder)
{
    return (folder ? TemporaryNames::kWholeFileSaveFolder : TemporaryNames::kWholeFileSave).matches(name);
}

void SetWholeFileSaveSpaceForTests(qint64 bytes, const QString& onlyTarget)
{
    SpaceForTests& space = spaceForTests();
    const std::lock_guard lock(space.mutex);
    space.bytes = bytes < 0 ? -1 : bytes;
    space.onlyTarget = onlyTarget.isEmpty() ? QString() : QFileInfo(onlyTarget).absoluteFilePath();
}
