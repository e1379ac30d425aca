/*
 * Finds files whose names match wildcard masks by walking folder trees, handing each to a callback
 * while counting entries and watching a cancel flag. WalkFolderTree turns the root and any extra
 * folders inside it into absolute start paths with a trailing slash. It then runs one whole Walk
 * per mask over all starts. Walk::run keeps a stack of pending folders and a set of folders
 * already listed. listFolder reads one folder, reports its matches and hands back its non-hidden
 * subfolders.
 */
#include "core/FileFinder.h"

#include <dirent.h>
#include <linux/magic.h>
#include <set>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/FileNames.h"

namespace
{

using FolderId = std::pair<dev_t, ino_t>;

// The folders of the kernel's own file systems: walking them finds nothing and some never end.
bool isSystemFolder(const QByteArray& folder)
{
    // Folders carry a trailing slash here, so these match the kernel folders themselves; statfs
    // below also catches kernel file systems mounted elsewhere.
    static const QByteArray systemFolders[] = {"/proc/", "/sys/", "/dev/", "/run/"};
    for (const QByteArray& system : systemFolders)
        if (folder == system)
            return true;
    struct statfs fs {
    };
    if (::statfs(folder.constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
        return true;
    default:
        return false;
    }
}

QDateTime modifiedTime(const struct stat& st)
{
    // Whole milliseconds, the nanoseconds cut: tv_sec 10 with tv_nsec 2500000 gives 10002.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

class Walk
{
public:
    Walk(const std::atomic<bool>& cancelled, const std::function<void(const FoundFile&)>& found,
         WalkResult& result)
        : m_cancelled(cancelled), m_found(found), m_result(result)
    {
    }

    // One whole walk of the trees for one mask, each start's tree in turn; false when it was
    // cancelled.
    bool run(const std::vector<QByteArray>& starts, const QRegularExpression& mask)
    {
        // Shared by all starts of one run, so a start inside a tree already walked adds nothing
        // twice.
        std::set<FolderId> walked;
        for (const QByteArray& start : starts) {
            // Depth first without recursion, so a deep tree cannot exhaust the stack: a folder's
            // subfolders go onto the stack in reverse, the first of them is walked next.
            std::vector<QByteArray> pending{start};
            bool isStart = true;
            while (!pending.empty()) {
                const QByteArray folder = std::move(pending.back());
                pending.pop_back();
                struct stat st {
                };
                // A folder reached again (same device and inode) is listed at most once per mask.
                if (::stat(folder.constData(), &st) != 0 || !walked.insert({st.st_dev, st.st_ino}).second)
                    continue;
                // The start itself is always listed, even on a kernel file system; only folders
                // beneath it are held to the check.
                if (!isStart && isSystemFolder(folder))
                    continue;
                isStart = false;
                std::vector<QByteArray> subfolders;
                // Cancellation ends the whole run, the remaining starts included.
                if (!listFolder(folder, mask, subfolders))
                    return false;
                // Pushed in reverse, so the folder's first subfolder is on top of the stack and is
                // walked next.
                pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
            }
        }
        return true;
    }

private:
    bool cancelled()
    {
        // Sticky: once seen, cancelled stays true in the result for every later call.
        if (m_cancelled.load(std::memory_order_relaxed))
            m_result.cancelled = true;
        return m_result.cancelled;
    }

    // Reports the folder's matches and collects its subfolders; false when cancelled.
    bool listFolder(const QByteArray& folder, const QRegularExpression& mask,
                    std::vector<QByteArray>& subfolders)
    {
        if (cancelled())
            return false;
        DIR* dir = ::opendir(folder.constData());
        if (!dir)
            return true; // unreadable: skipped
        QString folderText;
        bool goOn = true;
        while (true) {
            if (cancelled()) {
                goOn = false;
                break;
            }
            const dirent* entry = ::readdir(dir);
            if (!entry)
                break;
            const char* name = entry->d_name;
            if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
                continue;
            // Counts every entry but "." and "..", matched or not, once for each mask's walk.
            ++m_result.entries;
            const QByteArray path = folder + name;
            unsigned char type = entry->d_type;
            // Some file systems leave d_type unset; lstat keeps a link a link instead of following
            // it.
            if (type == DT_UNKNOWN) {
                struct stat st {
                };
                if (::lstat(path.constData(), &st) != 0)
                    continue;
                type = S_ISDIR(st.st_mode)   ? DT_DIR
                       : S_ISLNK(st.st_mode) ? DT_LNK
                       : S_ISREG(st.st_mode) ? DT_REG
                                             : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                // Folders named with a leading dot are not entered; the slash keeps folder + name
                // a full path.
                if (name[0] != '.')
                    subfolders.push_back(path + '/');
                continue;
            }
            if (type != DT_REG && type != DT_LNK)
                continue;
            const QString fileName = QFile::decodeName(name);
            if (!mask.match(fileName).hasMatch())
                continue;
            struct stat st {
            };
            // stat follows a link, so a link is reported with its target's size and time.
            if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue; // a link to a folder or to nothing
            if (folderText.isEmpty())
                folderText = QFile::decodeName(folder);
            m_found(FoundFile{fileName, modifiedTime(st), qint64(st.st_size), folderText});
        }
        ::closedir(dir);
        return goOn;
    }

    const std::atomic<bool>& m_cancelled;
    const std::function<void(const FoundFile&)>& m_found;
    WalkResult& m_result;
};

} // namespace

WalkResult WalkFolderTree(const QString& root, const QStringList& masks, const std::atomic<bool>& cancelled,
                          const std::function<void(const FoundFile&)>& found, const QStringList& alsoWalked)
{
    WalkResult result;
    const auto folderPath = [](const QString& folder) {
        return QFile::encodeName(WithTrailingSlash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())));
    };
    std::vector<QByteArray> starts{folderPath(root)};
    for (const QString& folder : alsoWalked) {
        const QByteArray path = folderPath(folder);
        // Both paths end in a slash, so "/home/ab/" is not taken as inside "/home/a/"; extra
        // starts let hidden folders under the root be walked.
        if (path.startsWith(starts.front()))
            starts.push_back(path);
    }
    Walk walk(cancelled, found, result);
    // Each mask is a separate walk, so a file matching two masks is reported twice.
    for (const QString& mask : masks) {
        // The wildcard must match the whole name, in any case: "*.csv" takes "DATA.CSV".
        const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(mask),
                                         QRegularExpression::CaseInsensitiveOption);
        if (!walk.run(starts, pattern))
            break;
    }
    return result;
}
