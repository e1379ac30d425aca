#pragma once

#include <functional>
#include <memory>

#include <QBuffer>
#include <QObject>
#include <QString>
#include <QUrl>

#include "app/update/UpdateClient.h"
#include "app/update/VersionFile.h"

class WholeFileSave;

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
    // Runs `then` once `ms` milliseconds have gone, while the program goes on meanwhile.
    virtual void pause(int ms, const std::function<void()>& then) = 0;
    // Ends the process at once with code 0, saving nothing (the database is detached first).
    virtual void endProgram() = 0;
};

enum class Outcome {
    NotRun,       // portable mode, or the update folder cannot be made
    NoConnection, // the system reports no Internet connection
    ServerFailed, // the version file did not arrive
    Stopped,      // a transfer was broken off for the end of the program: nothing is told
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

// The whole check: the version file over HTTPS, the comparison, the question, the download
// verified by the SHA-256 of the version file, the hand-over. It runs on the window thread, which
// goes on while the check waits for the server. In the silent run (the start-up's) the outcome
// goes to the splash window and the status bar rather than to message boxes, and the run ends
// with the check whatever way it ends (SilentCheckRequested() is cleared).
class UpdateCheck : public QObject
{
    Q_OBJECT

public:
    UpdateCheck(UpdateUi& ui, const CheckOptions& options, QObject* parent = nullptr);
    ~UpdateCheck() override;

    // Starts the check; finished() tells how it ended, also when it ends at once.
    void start();

signals:
    void finished(Update::Outcome outcome);

private:
    struct StepError;
    // The steps, each started by the end of the one before.
    void begin();
    void versionFileReceived(const TransferResult& got);
    void packageAnnounced(const TransferResult& announced);
    void packageReceived(const TransferResult& got);
    void handOver();
    // Runs `next` with the result of the client's request that runs now.
    void then(void (UpdateCheck::*next)(const TransferResult&));
    // The check's own progress texts: the splash window in the silent run, else the busy notice.
    void say(const QString& text);
    void deleteOldDownloads(const QString& folder);
    void end(Outcome outcome);
    void fail(const StepError& error, Outcome outcome = Outcome::Failed);
    void openLatestVersionPage();

    UpdateUi& m_ui;
    const CheckOptions m_options;
    const bool m_silent;
    UpdateClient m_client;
    bool m_panelUsed = false;
    bool m_ended = false;
    QString m_versionFile;
    QBuffer m_versionBody;
    VersionFile m_offered;
    QString m_package;     // the package's bare file name
    QString m_packagePath; // where it is kept once verified
    std::unique_ptr<WholeFileSave> m_download;
    std::unique_ptr<QIODevice> m_sink; // the download's bytes, hashed on their way into m_download
};

// Whether the system reports an Internet connection; an unknown state counts as connected.
bool SystemReportsConnection();

// The start-up's check is silent: the start sets this before it starts the check, and it is
// cleared when that check ends or cannot start, so only that one run is silent.
bool SilentCheckRequested();
void SetSilentCheckRequested(bool silent);

} // namespace Update
