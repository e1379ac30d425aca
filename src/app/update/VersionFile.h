#pragma once

#include <QLocale>
#include <QString>

class Ini;

// The version file the update server offers (an INI file, section [PosledniVerze]) and the
// comparison of the version it names with the running program's.
namespace Update
{

struct VersionNumber {
    int major = 0;
    int minor = 0;
    int release = 0;
};

// The first three "."-separated fields as whole numbers ("2.2.3"); later fields are ignored.
// False for fewer than three fields or a field that is not a whole number.
bool ParseVersion(const QString& text, VersionNumber* version);
// Negative, zero or positive as a is older than, equal to or newer than b (major, then minor,
// then release).
int CompareVersions(const VersionNumber& a, const VersionNumber& b);
inline bool IsNewer(const VersionNumber& offered, const VersionNumber& running)
{
    return CompareVersions(offered, running) > 0;
}
VersionNumber RunningVersion();

struct VersionFile {
    QString verze;     // version offered, "0.0.0" when missing
    QString datum;     // release date, only shown; today's short date when missing
    QString instalace; // "ano": a full installation; "ne": the update package is enough
    QString package;   // the package's file name on the server, as the server names it
    QString sha256;    // the package's SHA-256 in hex, lower case; empty when missing or no such digest

    bool installationNeeded() const { return instalace == QLatin1String("ano"); }
};

// Reads [PosledniVerze]; missing keys take their defaults. The package is [PosledniVerze]
// balicek, else the installer's or the update package's name by instalace.
VersionFile ReadVersionFile(const Ini& ini);

// The package's size as the question shows it: megabytes cut (not rounded) to two decimals, in
// the locale's shortest form, then " MB". Less than one byte counts as one.
QString PackageSizeText(qint64 bytes, const QLocale& locale = QLocale());

} // namespace Update
