#pragma once

#include <functional>
#include <optional>

#include <QString>

class QWidget;
class MainWindowApi;

// The start without a local database file: the language choice once more, the no-database
// window TfmNeniDB and the way the user chose there (a new database, one taken over from
// elsewhere, a database file in another folder, or the end). Its outcome tells the main
// window's creation how to go on.
class NoDatabaseStartup
{
public:
    enum class Outcome {
        Connect,   // a database is in place: go on with the connection
        EndProgram // the program ends now, with exitCode()
    };

    NoDatabaseStartup(QWidget* owner, MainWindowApi& window);
    // The language choice once more, then the choices.
    Outcome run();
    // The choices alone, as after a refused file: for a start whose database turned out unusable.
    Outcome choose();
    // The choices for a database on a server that could not be used: the connection to the
    // server changed (Connect, to try it) or the end. Nothing on this computer takes its place.
    Outcome chooseForServer();
    int exitCode() const { return m_exitCode; }
    // The way chosen in TfmNeniDB ("nova", "prevzit", "pouzit", "pripojeni"), "konec" when the
    // user ended there, empty once the chosen way put a database in place or changed the
    // connection.
    QString choice() const { return m_choice; }

    // The database finder offered by "prevzit" (returns the chosen file, empty when cancelled).
    // Without one the user names the file in the file dialog.
    static std::function<QString(QWidget*)>& databaseFinder();

private:
    // The ways return nothing when they put no database in place and the choices show again.
    Outcome endProgram(int code);
    std::optional<Outcome> createNewDatabase();
    std::optional<Outcome> takeOverDatabase();
    std::optional<Outcome> useDatabaseInFolder();

    QWidget* m_owner;
    MainWindowApi& m_window;
    int m_exitCode = 0;
    QString m_choice;
};
