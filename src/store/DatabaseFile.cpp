#include "store/DatabaseFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/MainWindowApi.h"
#include "core/TextAid.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/LocalDatabase.h"
#include "store/VersionCheck.h"

namespace
{

// Sets DatabaseCopiedIn for the connect call that follows a copy.
class CopiedInFlag
{
public:
    CopiedInFlag() { appContext().DatabaseCopiedIn = true; }
    ~CopiedInFlag() { appContext().DatabaseCopiedIn = false; }
    CopiedInFlag(const CopiedInFlag&) = delete;
    CopiedInFlag& operator=(const CopiedInFlag&) = delete;
};

} // namespace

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

QString CopyToTemporary(const QString& source, const QString& folder, const std::function<void()>& afterChunk)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("%1: %2").arg(source, in.errorString()));
    QTemporaryFile out(folder + QStringLiteral("/.vozlog-copy-XXXXXX.tmp"));
    out.setAutoRemove(false);
    if (!out.open())
        throw FileError(QStringLiteral("%1: %2").arg(folder, out.errorString()));
    const QString path = out.fileName();
    try {
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty()) {
            if (out.write(chunk) != chunk.size())
                throw FileError(QStringLiteral("%1: %2").arg(path, out.errorString()));
            if (afterChunk)
                afterChunk();
        }
        if (in.error() != QFile::NoError)
            throw FileError(QStringLiteral("%1: %2").arg(source, in.errorString()));
        if (!out.flush() || ::fsync(out.handle()) != 0)
            throw FileError(QStringLiteral("%1: %2").arg(path, out.errorString()));
        out.close();
    } catch (...) {
        out.close();
        QFile::remove(path);
        throw;
    }
    return path;
}

void RenameOver(const QString& temporary, const QString& target)
{
    if (QFile::exists(target))
        QFile::setPermissions(temporary, QFile::permissions(target));
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        throw FileError(QStringLiteral("%1: %2").arg(target, reason));
    }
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
    const QString copy = CopyToTemporary(source, QFileInfo(target).absolutePath(), afterChunk);
    try {
        CheckIsProgramDatabase(copy);
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
    m_copy = copy;
}

DatabaseReplacement::~DatabaseReplacement()
{
    if (!m_copy.isEmpty())
        QFile::remove(m_copy);
}

bool DatabaseReplacement::putInPlace()
{
    const bool wasOpen = Database::main().isOpen();
    OdpojDBExecute();
    try {
        RenameOver(m_copy, LocalDatabasePath());
    } catch (const VozlogError&) {
        m_copy.clear(); // RenameOver has removed it
        if (wasOpen)
            PripojDBExecute(); // the unchanged database
        throw;
    }
    m_copy.clear();

    bool goOn = false;
    {
        CopiedInFlag copiedIn;
        goOn = PripojDBExecute();
    }
    if (goOn && mainWindow()) {
        mainWindow()->NactiVozidlaExecute();
        mainWindow()->AktualizujSeznamVST(false, false);
    }
    return goOn;
}

bool PutDatabaseInPlace(const QString& source, const std::function<void()>& afterChunk)
{
    DatabaseReplacement replacement(source, afterChunk);
    return replacement.putInPlace();
}
