#include "store/DatabaseFile.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/FirebirdService.h"
#include "store/LocalDatabase.h"
#include "store/VersionCheck.h"

namespace
{

constexpr qint64 kCopyChunk = 1 << 20;

// `message` with the copy's path, as given and as the engine may have resolved it, replaced by
// the source's.
QString namingSource(QString message, const QString& copy, const QString& source)
{
    const QString resolved = QFileInfo(copy).canonicalFilePath();
    message.replace(copy, source);
    if (!resolved.isEmpty())
        message.replace(resolved, source);
    return message;
}

} // namespace

bool IsServiceBackupFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".fbk"), Qt::CaseInsensitive);
}

void CheckIsProgramDatabase(const QString& path)
{
    Database probe(QStringLiteral("PutInPlaceCheck"));
    ConnectionParams params = LocalConnectionParams();
    params.databaseName = path;
    try {
        probe.open(params);
    } catch (const DatabaseError& e) {
        if (!IsOldOnDiskStructureError(e.message()))
            throw;
        return;
    }
    // Another program's database would meet the program's statements on tables it does not
    // have; one without the version table is older than any the program can upgrade.
    bool vehicles = false;
    bool version = false;
    {
        Transaction look(probe);
        vehicles = Catalogue::TableExists(probe, QStringLiteral("AUTA")) &&
                   Catalogue::TableExists(probe, QStringLiteral("TANKOVANI"));
        version = Catalogue::TableExists(probe, QStringLiteral("VERINFO"));
    }
    probe.close();
    const QString notOurs = QStringLiteral("EDatabaseError");
    if (!vehicles)
        throw DatabaseError(Preloz(QStringLiteral("Dialogs"), QStringLiteral("NotVozlogDatabase")), notOurs);
    if (!version)
        throw DatabaseError(TooOldDatabaseText(), notOurs);
}

void CopyFileInto(const QString& source, WholeFileSave& save, const std::function<void()>& afterChunk)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("%1: %2").arg(source, in.errorString()));
    QIODevice& out = save.device();
    QByteArray chunk;
    while (!(chunk = in.read(kCopyChunk)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            break; // finish() tells why
        if (afterChunk)
            afterChunk();
    }
    if (in.error() != QFile::NoError)
        throw FileError(QStringLiteral("%1: %2").arg(source, in.errorString()));
    save.finish();
}

std::function<void()> CopySteps(const QString& file, double from, double to)
{
    const qint64 chunks = std::max<qint64>(1, (QFileInfo(file).size() + kCopyChunk - 1) / kCopyChunk);
    auto copied = std::make_shared<qint64>(0);
    return [=] {
        *copied = std::min(*copied + 1, chunks);
        LongOperation::Part{from, to}.atRow(*copied, chunks);
    };
}

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat first {
    };
    struct stat second {
    };
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

DatabaseReplacement::DatabaseReplacement(const QString& source, const std::function<void()>& afterChunk)
{
    const QString target = LocalDatabasePath();
    if (IsSameFile(source, target))
        throw FileError(QStringLiteral("%1 is the current database itself.").arg(source));
    if (!QFileInfo(source).isFile())
        throw FileError(QStringLiteral("%1 does not exist.").arg(source));
    std::unique_ptr<WholeFileSave> copy;
    if (IsServiceBackupFile(source)) {
        // A backup of the engine's own format (a server's backup) is no database file: the engine
        // makes the database from it, beside the current one.
        copy = std::make_unique<WholeFileSave>(target, FileAccess::OwnerOnly, WholeFileSave::Writer::Path);
        const ConnectionParams local = LocalConnectionParams();
        try {
            RestoreDatabase(ServiceTarget{QString(), local.user, local.password}, source,
                            copy->temporaryPath());
        } catch (const DatabaseError& e) {
            throw DatabaseError(namingSource(e.message(), copy->temporaryPath(), source), e.className());
        }
        copy->finish();
    } else {
        copy = std::make_unique<WholeFileSave>(target, FileAccess::OwnerOnly);
        CopyFileInto(source, *copy, afterChunk);
    }
    try {
        CheckIsProgramDatabase(copy->temporaryPath());
    } catch (const DatabaseError& e) {
        // The engine names the file it was given: the copy, whose name means nothing to the user,
        // who chose the source.
        throw DatabaseError(namingSource(e.message(), copy->temporaryPath(), source), e.className());
    }
    m_copy = std::move(copy);
}

DatabaseReplacement::~DatabaseReplacement() = default;

bool DatabaseReplacement::putInPlace(const Connect& connect)
{
    const bool wasOpen = Database::main().isOpen();
    OdpojDBExecute();
    try {
        const std::unique_ptr<WholeFileSave> copy = std::move(m_copy);
        copy->commit();
    } catch (const VozlogError&) {
        if (wasOpen)
            connect(UpgradeBackup::Make); // the unchanged database
        throw;
    }

    // The source stays as it was: an upgrade of the copy needs no backup of its own.
    return connect(UpgradeBackup::Skip);
}

bool PutDatabaseInPlace(const QString& source, const std::function<void()>& afterChunk)
{
    DatabaseReplacement replacement(source, afterChunk);
    return replacement.putInPlace(PripojDBExecute);
}
