/*
 * Packs one file into a 7z archive that is written through a whole-file save, so the target name
 * gets the archive only when the save is committed. WriteSevenZipArchive refuses a target that is
 * the source itself, opens the source and creates an owner-only save. It then hands both to
 * writeArchive, which sets up libarchive, writes a single regular-file entry, streams the source
 * into it and closes the archive. Only after that returns is the save committed. Every libarchive
 * failure goes through archiveCheck or throwArchiveError and becomes a FileError, which skips the
 * commit.
 */
#include "store/DatabaseArchive.h"

#include <memory>

#include <archive.h>
#include <archive_entry.h>

#include <QFile>
#include <QFileInfo>

#include "core/Errors.h"
#include "core/WholeFileSave.h"
#include "store/ArchiveOutput.h"
#include "store/DatabaseFile.h"

namespace
{

// These deleters let unique_ptr free the archive and the entry on every way out of writeArchive,
// thrown FileError included.
struct ArchiveFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

[[noreturn]] void throwArchiveError(archive* a, const QString& what)
{
    // When libarchive has no error text, the message shows "?" after the path instead.
    const char* text = archive_error_string(a);
    throw FileError(
        QStringLiteral("%1: %2").arg(what, text ? QString::fromLocal8Bit(text) : QStringLiteral("?")));
}

// A result of ARCHIVE_OK or ARCHIVE_WARN passes. Only results below ARCHIVE_WARN (ARCHIVE_FAILED,
// ARCHIVE_FATAL) throw.
void archiveCheck(archive* a, int result, const QString& what)
{
    if (result < ARCHIVE_WARN)
        throwArchiveError(a, what);
}

// Packs the source into the save's device.
void writeArchive(QFile& in, const QString& itemName, WholeFileSave& out,
                  const std::function<void(qint64)>& progress)
{
    // A null result means there is no archive object to ask for error text, so this case throws
    // directly instead of going through archiveCheck.
    std::unique_ptr<archive, ArchiveFree> a(archive_write_new());
    if (!a)
        throw FileError(QStringLiteral("libarchive: out of memory"));
    const QString path = out.target();
    // Format, compression and padding must be set before archive_write_open, which starts the
    // output.
    archiveCheck(a.get(), archive_write_set_format_7zip(a.get()), path);
    archiveCheck(a.get(), archive_write_set_format_option(a.get(), "7zip", "compression", "lzma2"), path);
    archiveCheck(a.get(), archive_write_set_format_option(a.get(), "7zip", "compression-level", "5"), path);
    // No zero padding after the archive's end.
    archiveCheck(a.get(), archive_write_set_bytes_in_last_block(a.get(), 1), path);
    // The data goes to the save's device through WriteArchiveToDevice, never straight to the
    // target path.
    archiveCheck(a.get(), archive_write_open(a.get(), &out.device(), nullptr, WriteArchiveToDevice, nullptr),
                 path);

    const QFileInfo info(in.fileName());
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), itemName.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The header declares the source's size up front, before any of its data is written.
    archive_entry_set_size(entry.get(), in.size());
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    archiveCheck(a.get(), archive_write_header(a.get(), entry.get()), path);

    qint64 done = 0;
    QByteArray chunk;
    // A 2.5 MiB file is read as 1 MiB, 1 MiB and 0.5 MiB, and progress receives 1048576, 2097152
    // and 2621440. An empty read ends the loop both at end of file and on a read error, which the
    // check after the loop tells apart.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        // A short write counts as a failure.
        if (archive_write_data(a.get(), chunk.constData(), size_t(chunk.size())) != chunk.size())
            throwArchiveError(a.get(), path);
        done += chunk.size();
        if (progress)
            progress(done);
    }
    if (in.error() != QFile::NoError)
        throw FileError(QStringLiteral("%1: %2").arg(in.fileName(), in.errorString()));
    // The packed stream is written out here.
    archiveCheck(a.get(), archive_write_finish_entry(a.get()), path);
    archiveCheck(a.get(), archive_write_close(a.get()), path);
}

} // namespace

qint64 SizeForProgress(const QString& file)
{
    const QFileInfo info(file);
    // A missing, unreadable or empty file gives 1, so the caller's division by the total never
    // divides by zero.
    return info.isFile() && info.size() > 0 ? info.size() : 1;
}

void WriteSevenZipArchive(const QString& source, const QString& itemName, const QString& target,
                          const std::function<void(qint64 done)>& progress)
{
    // Renaming the archive over its own source would lose the source.
    if (IsSameFile(source, target))
        throw FileError(QStringLiteral("%1 is the file to be packed itself.").arg(target));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("%1: %2").arg(source, in.errorString()));
    // The archive holds the database: for the owner only, as the database itself.
    WholeFileSave out(target, FileAccess::OwnerOnly);
    writeArchive(in, itemName, out, progress);
    // This runs only when writeArchive returned without throwing.
    out.commit();
}
