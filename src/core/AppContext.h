#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class Ini;

// The run's folders and its settings file: decided by the start (or a test's or benchmark's
// environment), which sets them with SetAppContext, and read everywhere through appContext().
// What the program decides or the user changes later belongs to its own module (the language in
// force, the display units, the connection's choices, the program's phase).
struct AppContext {
    QString ProgramFolder;      // folder of the executable, with a trailing "/"
    QString ResourceFolder;     // folder of the shipped data (lang/, styles/, reports/), trailing "/"
    QString DataFolder;         // per-user data folder (or the database folder after "pouzit"), trailing "/"
    QString TempFolder;         // private temporary folder (mode 0700), trailing "/"
    Ini* SettingsIni = nullptr; // vozlog.ini in DataFolder, open for the whole run
};

const AppContext& appContext();
void SetAppContext(const AppContext& context);
// The one change after the start: the data folder follows the database folder the user chooses
// (the settings window, a start that uses a database found in a folder).
void SetDataFolder(const QString& folder);

// A file or folder of the shipped data ("lang/", "styles/", "documents/x.pdf"): under
// ResourceFolder as the start set it, or as found now where no start ran (tests, tools).
QString ShippedDataPath(const QString& relative);

// Settings file of the run; tests and start-up set it. Never null after start-up.
inline Ini& settings()
{
    return *appContext().SettingsIni;
}
