#pragma once

#include <optional>

#include <QString>

#include "core/ProxyText.h"

class QUrl;

// The checks and look-ups of the settings window that need no window: its folders, the proxy
// port as typed, and the proxy the system names.

// The three folders of the settings (exports, database, backups) as a save finds them.
struct SettingsFolders {
    enum class Problem {
        None,
        NotAFolder,   // `path` is there, but is a file
        CannotCreate, // the export folder `path` is missing, and is not one that can be created
    };
    enum class Folder { Export, Database, Backup };
    Problem problem = Problem::None;
    Folder folder = Folder::Export; // the folder of the problem
    QString path;                   // as given
    // The export folder is missing and is to be created (inside a folder that is there).
    bool exportMissing = false;
};

// The export folder first: a file there, or a missing folder that cannot be made, is its problem;
// then the database and the backup folder, where a file is the problem. Only the export folder
// itself is ever created, in a writable folder that is there.
SettingsFolders CheckSettingsFolders(const QString& exportFolder, const QString& databaseFolder,
                                     const QString& backupFolder);

// The proxy port as typed: empty is 0, else a whole number from 0 to 65535; none for anything
// else.
std::optional<int> ReadProxyPort(const QString& text);

// The HTTP proxy the system names for `address`; none when it names none.
std::optional<ProxyAddress> SystemHttpProxy(const QUrl& address);
