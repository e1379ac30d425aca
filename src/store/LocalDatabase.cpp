#include "store/LocalDatabase.h"

#include "core/AppContext.h"
#include "core/CryptAid.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/Settings.h"

namespace
{

const QString kDefaultUser = QStringLiteral("vozlog");
const QString kDefaultPassword = QStringLiteral("Hb5mWr2N");

} // namespace

namespace
{

// From the settings file `ini` (none: every value at its default) and the data folder.
QString databaseFolder(const Ini* ini, const QString& dataFolder)
{
    return WithTrailingSlash(ini ? Settings::AdresarDatabaze.read(*ini, dataFolder) : dataFolder);
}

LocalCredentials credentialsFrom(const Ini* ini)
{
    LocalCredentials credentials{kDefaultUser, kDefaultPassword};
    if (ini) {
        const QString user = Settings::LokDBUser.read(*ini);
        if (!user.trimmed().isEmpty())
            credentials.user = user.trimmed();
        // A stored password that cannot be deciphered (another key) leaves the built-in one,
        // which the embedded engine accepts as well as any.
        QString password;
        if (Decrypt(Settings::LokDBPwd.read(*ini), &password) && !password.isEmpty())
            credentials.password = password;
    }
    return credentials;
}

ConnectionParams paramsFrom(const Ini* ini, const QString& dataFolder)
{
    const LocalCredentials credentials = credentialsFrom(ini);
    return ConnectionParams{JoinPath(databaseFolder(ini, dataFolder), QStringLiteral("vozlog.fdb")),
                            credentials.user, credentials.password};
}

} // namespace

QString LocalDatabaseFolder()
{
    return databaseFolder(appContext().SettingsIni, appContext().DataFolder);
}

QString LocalDatabasePath()
{
    return JoinPath(LocalDatabaseFolder(), QStringLiteral("vozlog.fdb"));
}

LocalCredentials LocalDatabaseCredentials()
{
    return credentialsFrom(appContext().SettingsIni);
}

ConnectionParams LocalConnectionParams()
{
    return paramsFrom(appContext().SettingsIni, appContext().DataFolder);
}

ConnectionParams LocalConnectionParams(const Ini& settingsFile, const QString& dataFolder)
{
    return paramsFrom(&settingsFile, dataFolder);
}
