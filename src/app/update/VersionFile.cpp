/*
 * Reads the update server's version file, turns its dotted version text into numbers, compares
 * them with the running build's and formats a package size for display. ReadVersionFile gives
 * every missing key a default. ParseVersion and CompareVersions, through IsNewer, then decide
 * whether the offered version is newer than RunningVersion.
 */
#include "app/update/VersionFile.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/Ini.h"
#include "core/SysAid.h"

namespace Update
{

namespace
{

const QString kSection = QStringLiteral("PosledniVerze");

bool parseWhole(const QString& text, int* value)
{
    return Ini::parseInteger(text, value);
}

} // namespace

bool ParseVersion(const QString& text, VersionNumber* version)
{
    const QStringList fields = text.split(QLatin1Char('.'));
    if (fields.size() < 3)
        return false;
    VersionNumber parsed;
    // The fields are parsed into a local so that *version stays untouched when any field fails.
    if (!parseWhole(fields[0], &parsed.major) || !parseWhole(fields[1], &parsed.minor) ||
        !parseWhole(fields[2], &parsed.release))
        return false;
    *version = parsed;
    return true;
}

// Fields compare as numbers, not text: 2.10.0 against 2.9.5 is decided at minor, where 10 > 9
// gives 1, although text order would call it older.
int CompareVersions(const VersionNumber& a, const VersionNumber& b)
{
    if (a.major != b.major)
        return a.major < b.major ? -1 : 1;
    if (a.minor != b.minor)
        return a.minor < b.minor ? -1 : 1;
    if (a.release != b.release)
        return a.release < b.release ? -1 : 1;
    return 0;
}

VersionNumber RunningVersion()
{
    return VersionNumber{kVersionMajor, kVersionMinor, kVersionRelease};
}

VersionFile ReadVersionFile(const Ini& ini)
{
    VersionFile file;
    file.verze = ini.ReadString(kSection, QStringLiteral("verze"), QStringLiteral("0.0.0"));
    file.datum = ini.ReadString(kSection, QStringLiteral("datum"), DateFormat::FormatShortDate(Today()));
    file.instalace = ini.ReadString(kSection, QStringLiteral("instalace"), QStringLiteral("ano"));
    // The default depends on instalace, so that key must be read before this one.
    file.package = ini.ReadString(kSection, QStringLiteral("balicek"),
                                  file.installationNeeded() ? QStringLiteral("vozlog 2 setup.exe")
                                                            : QStringLiteral("upd.7z"));
    static const QRegularExpression digest(QStringLiteral("^[0-9a-fA-F]{64}$"));
    // After trimming, anything but exactly 64 hex digits leaves sha256 empty.
    const QString sha = ini.ReadString(kSection, QStringLiteral("sha256")).trimmed();
    if (digest.match(sha).hasMatch())
        file.sha256 = sha.toLower();
    return file;
}

QString PackageSizeText(qint64 bytes, const QLocale& locale)
{
    // Whole hundredths first, so the value is cut and not rounded.
    const qint64 hundredths = qMax<qint64>(bytes, 1) * 100 / (1024 * 1024);
    QLocale shown = locale;
    shown.setNumberOptions(shown.numberOptions() | QLocale::OmitGroupSeparator);
    // 1572864 bytes gives 157286400 / 1048576 = 150 hundredths, shown as "1.5 MB". One byte gives
    // 0 hundredths, shown as "0 MB".
    return shown.toString(double(hundredths) / 100, 'f', QLocale::FloatingPointShortest) +
           QStringLiteral(" MB");
}

} // namespace Update
