#include "core/SysAid.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

} // namespace

QString GetTempDirectory()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && privateFolder(runtime + QStringLiteral("/vozlog")))
        return runtime + QStringLiteral("/vozlog/");
    const QString fallback = QDir::tempPath() + QStringLiteral("/vozlog-") + QString::number(::getuid());
    return privateFolder(fallback) ? fallback + QLatin1Char('/') : QString();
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
    const QString shared = QDir::cleanPath(program + QStringLiteral("../share/vozlog")) + QLatin1Char('/');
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
