/*
 * These are the checks that the settings window's values need. The folder check returns the first
 * problem it finds: the export folder first, then the database folder, then the backup folder. The
 * other two helpers read a proxy port typed by the user and look up the system's HTTP proxy for an
 * address.
 */
#include "app/SettingsChecks.h"

#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QUrl>

#include "core/FieldText.h"

SettingsFolders CheckSettingsFolders(const QString& exportFolder, const QString& databaseFolder,
                                     const QString& backupFolder)
{
    SettingsFolders result;
    const QFileInfo exportInfo(exportFolder);
    // The export folder may be missing if it can be made, while the other two folders only must
    // not be files.
    result.exportMissing = !exportInfo.exists();
    if (exportInfo.exists() && !exportInfo.isDir()) {
        result.problem = SettingsFolders::Problem::NotAFolder;
        result.path = exportFolder;
        return result;
    }
    if (result.exportMissing) {
        const QFileInfo parent(QFileInfo(QDir::cleanPath(exportFolder)).absolutePath());
        // A blank path, or a parent that is no writable folder, gives CannotCreate; for example, a
        // missing /a/b/out whose /a/b does not exist.
        if (exportFolder.trimmed().isEmpty() || !parent.isDir() || !parent.isWritable()) {
            result.problem = SettingsFolders::Problem::CannotCreate;
            result.path = exportFolder;
            return result;
        }
    }
    for (const auto& [folder, path] : {std::pair{SettingsFolders::Folder::Database, databaseFolder},
                                       std::pair{SettingsFolders::Folder::Backup, backupFolder}}) {
        const QFileInfo info(path);
        if (info.exists() && !info.isDir()) {
            result.problem = SettingsFolders::Problem::NotAFolder;
            result.folder = folder;
            result.path = path;
            return result;
        }
    }
    return result;
}

std::optional<int> ReadProxyPort(const QString& text)
{
    const QString port = text.trimmed();
    // An empty field counts as port 0; " 8080 " gives 8080, while "70000" or "-1" give nullopt.
    const std::optional<int> read = port.isEmpty() ? std::optional<int>(0) : ReadTypedWholeNumber(port);
    if (!read || *read < 0 || *read > 65535)
        return std::nullopt;
    return read;
}

std::optional<ProxyAddress> SystemHttpProxy(const QUrl& address)
{
    for (const QNetworkProxy& proxy :
         QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(address))) {
        // The first HTTP proxy with a host name wins and is read back as "host:port"; other kinds
        // of proxy are skipped.
        if (proxy.type() == QNetworkProxy::HttpProxy && !proxy.hostName().isEmpty())
            return ParseProxyText(proxy.hostName() + QLatin1Char(':') + QString::number(proxy.port()));
    }
    return std::nullopt;
}
