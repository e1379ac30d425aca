#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class Ini;

// The program-wide values set during start-up and read everywhere. One instance for the run.
struct AppContext {
    QString ProgramFolder;      // folder of the executable, with a trailing "/"
    QString ResourceFolder;     // folder of the shipped data (lang/, styles/, reports/), trailing "/"
    QString DataFolder;         // per-user data folder (or the database folder after "pouzit"), trailing "/"
    QString TempFolder;         // private temporary folder (mode 0700), trailing "/"
    Ini* SettingsIni = nullptr; // vozlog.ini in DataFolder, open for the whole run

    QString LanguageName;             // [lokalizace] jazyk, base name of the language file
    QString WebLanguage = "en";       // [Translation] WebLng
    QString LanguageCharset = "UTF8"; // [Translation] Charset
    QString DatabaseCharset = "UTF8"; // [lokalizace] Kodovani
    QString CurrencySymbol;           // [lokalizace] Mena


};

AppContext& appContext();

// A file or folder of the shipped data ("lang/", "styles/", "documents/x.pdf"): under
// ResourceFolder as the start set it, or as found now where no start ran (tests, tools).
QString ShippedDataPath(const QString& relative);

// Settings file of the run; tests and start-up set it. Never null after start-up.
inline Ini& settings()
{
    return *appContext().SettingsIni;
}
