#pragma once

#include <QString>

#include "store/Database.h"

class Ini;

// The local database: a Firebird file opened embedded (no server, no host in its name).

// The database folder: the setting [adresare] databaze, default DataFolder; trailing "/".
QString LocalDatabaseFolder();
// The database folder followed by "vozlog.fdb".
QString LocalDatabasePath();

// Who creates and attaches to the local database: [pripojeni] LokDBUser (default "vozlog") and
// the password [pripojeni] LokDBPwd (stored enciphered; default the built-in one). Embedded
// access ignores the password but owns objects by user name, so every attachment uses the
// creating user.
struct LocalCredentials {
    QString user;
    QString password;
};
LocalCredentials LocalDatabaseCredentials();

// The local database path with the local credentials.
ConnectionParams LocalConnectionParams();
// The same from a settings file the program does not hold (yet) and its data folder.
ConnectionParams LocalConnectionParams(const Ini& settingsFile, const QString& dataFolder);
