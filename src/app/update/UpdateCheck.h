#pragma once

#include <functional>

#include <QString>
#include <QUrl>

namespace Update
{

// Where the check shows what it does. The main window gives the real one (busy notice, status
// bar, splash window, message boxes); tests give their own.
class UpdateUi
{
public:
    virtual ~UpdateUi() = default;
    virtual void showPanel(const QString& text) = 0; // the busy notice, shown
    virtual void hidePanel() = 0;
    virtual void statusBar(const QString& text) = 0;
    virtual void splash(const QString& text) = 0; // the splash window's status, while it is shown
    // Download progress: the splash window while it is shown, else the busy notice.
    virtual void progress(const QString& text) = 0;
    virtual void info(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual bool ask(const QString& caption, const QString& question) = 0; // true for Yes
    virtual void pause(int ms) = 0;
    // Ends the process at once with code 0, saving nothing (the database is detached first).
    virtual void endProgram() = 0;
};

enum class Outcome {
    NotRun,       // portable mode, or the update folder cannot be made
    NoConnection, // the system reports no Internet connection
    ServerFailed, // the version file did not arrive
    Failed,       // a malformed version file, a failed package request or download
    UpToDate,
    Declined,   // a newer version, and the user said no
    Unverified, // the download's checksum differs: deleted and reported
    Downloaded, // verified and kept, but an unknown kind of installation: nothing opened
    HandedOver, // verified, opened with its associated program, the program ended
};

struct CheckOptions {
    QUrl server;                  // the update server, "https://host[:port]"
    int watchdogMs = 5000;        // a transfer through which nothing moves for so long is dropped
    std::function<bool()> online; // the system's connection state; empty: ask the system
};

// The whole check, on the calling thread: the version file over HTTPS, the comparison, the
// question, the download verified by the SHA-256 of the version file, the hand-over. In the
// silent run (the start-up's) the outcome goes to the splash window and the status bar rather
// than to message boxes, and the run ends with the check whatever way it ends
// (AppContext::SilentUpdateCheck is cleared).
Outcome RunUpdateCheck(UpdateUi& ui, const CheckOptions& options);

// Whether the system reports an Internet connection; an unknown state counts as connected.
bool SystemReportsConnection();

} // namespace Update
