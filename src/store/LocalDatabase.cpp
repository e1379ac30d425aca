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

QString LocalDatabaseFolder()
{
    QString folder = appContext().DataFolder;
    if (appContext().SettingsIni)
        folder = Settings::AdresarDatabaze.read(settings(), folder);
    return WithTrailingSlash(folder);
}

QString LocalDatabasePath()
{
    return JoinPath(LocalDatabaseFolder(), QStringLiteral("vozlog.fdb"));
}

LocalCredentials LocalDatabaseCredentials()
{
    LocalCredentials credentials{kDefaultUser, kDefaultPassword};
    if (appContext().SettingsIni) {
        const QString user = Settings::LokDBUser.read();
        if (!user.trimmed().isEmpty())
            credentials.user = user.trimmed();
        // A stored password that cannot be deciphered (another key) leaves the built-in one,
        // which the embedded engine accepts as well as any.
        QString password;
        if (Decrypt(Settings::LokDBPwd.read(), &password) && !password.isEmpty())
            credentials.password = password;
    }
    return credentials;
}

ConnectionParams LocalConnectionParams()
{
    const LocalCredentials credentials = LocalDatabaseCredentials();
    return ConnectionParams{LocalDatabasePath(), credentials.user, credentials.password};
}
