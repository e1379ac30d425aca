#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "core/Errors.h"

class QIODevice;

// The one way the program writes a file: whole or not at all.
//
// The new contents go into a temporary file beside the target (created exclusively, in the same
// folder, so the final rename stays on one file system). Every write is checked, the file is
// flushed to the disk and its size checked, and only then is it renamed over the target in one
// step. A symbolic link at the target is replaced by the new file; the file it pointed to is
// never written. On any failure the temporary file is removed, an older file of that name stays
// as it was, and FileSaveError says why in the system's words ("No space left on device").

// Who may read a file written.
enum class FileAccess {
    // A new file gets the usual rights (read and write for all, less the umask); a file that is
    // replaced keeps its rights.
    Normal,
    // For files that hold secrets, and the database: read and write for the owner only, also
    // when a file is replaced (never an execute bit or rights for others that it had).
    OwnerOnly,
};

// A failed save: its message is "<target>: <reason>"; the two also apart, for callers that
// word the failure their own way.
class FileSaveError : public FileError
{
public:
    FileSaveError(const QString& target, const QString& reason);
    const QString& target() const { return m_target; }
    const QString& reason() const { return m_reason; }

private:
    QString m_target;
    QString m_reason;
};

class WholeFileSave
{
public:
    // What fills the temporary file: the program through device(), or a writer of its own (a
    // library, the database engine) that is given temporaryPath() and creates the file there.
    enum class Writer { Device, Path };

    // Prepares the temporary file (Device) or the place for it (Path: a private folder beside the
    // target, where nothing exists yet). Throws FileSaveError when the folder takes no new file.
    explicit WholeFileSave(const QString& target, FileAccess access = FileAccess::Normal,
                           Writer writer = Writer::Device);
    // Removes the temporary file unless it was committed.
    ~WholeFileSave();
    WholeFileSave(const WholeFileSave&) = delete;
    WholeFileSave& operator=(const WholeFileSave&) = delete;

    const QString& target() const { return m_target; }
    // Device only: unbuffered, every write checked. A failed write returns -1 and is remembered:
    // finish() throws it even where the writer did not look at the result.
    QIODevice& device();
    // The temporary file: where a writer of its own writes it, and where the finished file can
    // be read or checked before it is committed.
    const QString& temporaryPath() const { return m_temporary; }

    // Ends the writing: the file is complete on the disk (flushed, synced, its size checked) and
    // closed, with the rights it will have. Throws FileSaveError and removes the temporary file.
    void finish();
    // finish(), when not done yet, then the rename over the target. Throws FileSaveError, the
    // temporary file removed and the target unchanged.
    void commit();
    // Removes the temporary file now.
    void discard();

private:
    [[noreturn]] void fail(QString reason); // by value: discard() may end its owner

    class Device;
    QString m_target;
    qint64 m_space = -1; // the free space a test has set for this save; negative: the disk's own
    QString m_temporary;
    QString m_privateFolder; // Path: the folder that holds the temporary file
    Writer m_writer;
    unsigned m_mode = 0; // the rights the file gets; 0: as created (under the umask)
    int m_fd = -1;
    std::unique_ptr<Device> m_device;
    bool m_finished = false;
    bool m_committed = false;
};

// A whole save in one call: `write` fills the device. What `write` throws goes on to the
// caller, the temporary file removed.
void SaveFileWhole(const QString& target, const std::function<void(QIODevice&)>& write,
                   FileAccess access = FileAccess::Normal);
// The same for contents that are ready.
void SaveFileWhole(const QString& target, const QByteArray& bytes, FileAccess access = FileAccess::Normal);
// The same for a writer that needs a path: `write` creates the file at the path it is given.
void SaveFileWholeAt(const QString& target, const std::function<void(const QString& temporaryPath)>& write,
                     FileAccess access = FileAccess::Normal);

// Whether `name` is one a save gives its temporary file (Writer::Device: ".vozlog-", eight small
// letters or digits, ".tmp") or, with `folder`, the folder it makes (Writer::Path: ".vozlog-" and
// six letters or digits): what a save that never ended leaves behind.
bool IsWholeFileSaveTemporaryName(const QString& name, bool folder);

// Tests: from now on every save (or only the saves of `onlyTarget`, when given) finds only `bytes`
// bytes free on the disk, as a full disk would. A write past them stores what fits and fails with
// "No space left on device"; a file that a writer of its own made larger fails its check the same
// way. A negative number ends it.
void SetWholeFileSaveSpaceForTests(qint64 bytes, const QString& onlyTarget = QString());
