/*
 * Runs the update check as a chain of asynchronous steps (begin, versionFileReceived,
 * packageAnnounced, packageReceived, handOver), each one armed by then() just before the client
 * request whose result it handles. The client's single-shot finished() signal moves control from
 * one step to the next, while the member fields carry the version file, package name, path and
 * open download between steps. Every path out goes through end(), which emits finished() once;
 * failures first pass through fail(). The download's bytes flow from UpdateClient through
 * HashingSink into a WholeFileSave, so the SHA-256 is known when the transfer ends and the file is
 * kept only if it matches.
 */
#include "app/update/UpdateCheck.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkInformation>
#include <QPointer>

#include "app/StartupSwitches.h"
#include "app/update/UpdateClient.h"
#include "app/update/VersionFile.h"
#include "core/AppContext.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "core/WholeFileSave.h"
#include "gui/Acting.h"
#include "gui/FileOpening.h"
#include "gui/Platform.h"

namespace Update
{

namespace
{

// Both paths are appended to the server address by UpdateClient::url; the package's sanitized name
// is appended to the folder path.
const QString kVersionFilePath = QStringLiteral("/vozlog/upd/verze.txt");
const QString kPackageFolderPath = QStringLiteral("/vozlog/upd/");

QString dialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

// The two values fill the ReasonErrorDescription text's placeholders in order: the kind first,
// then the message.
QString reasonText(const QString& kind, const QString& message)
{
    return FillPlaceholders(dialogs("ReasonErrorDescription"), QStringList{kind, message});
}

// Passes the bytes on to the file and keeps their SHA-256.
class HashingSink : public QIODevice
{
public:
    // Opened at construction because QIODevice::write rejects writes to a device that is not open,
    // so writeData would never run.
    explicit HashingSink(QIODevice& target) : m_target(target) { open(QIODevice::WriteOnly); }
    // toHex gives lowercase hex, so the comparison in packageReceived matches only a checksum
    // written in lowercase in the version file.
    QByteArray digest() const { return m_hash.result().toHex(); }

protected:
    // The sink is write-only, so any read fails.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 written = m_target.write(data, size);
        // A short write fails the whole call with the target's error, and UpdateClient then stops
        // writing and aborts the transfer.
        if (written != size) {
            setErrorString(m_target.errorString());
            return -1;
        }
        // Bytes are hashed only after the target took them all, so the digest covers exactly what
        // reached the file.
        m_hash.addData(QByteArrayView(data, size));
        return size;
    }

private:
    QIODevice& m_target;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// Read once, in UpdateCheck's constructor, so setting it later does not change a check that is
// already running.
bool g_silentCheckRequested = false;

} // namespace

bool SilentCheckRequested()
{
    return g_silentCheckRequested;
}

void SetSilentCheckRequested(bool silent)
{
    g_silentCheckRequested = silent;
}

// A failure of one step: the kind of error and its message, as the reason line shows them.
struct UpdateCheck::StepError {
    QString kind;
    QString message;
};

UpdateCheck::UpdateCheck(UpdateUi& ui, const CheckOptions& options, QObject* parent)
    : QObject(parent), m_ui(ui), m_options(options), m_silent(SilentCheckRequested()),
      m_client(options.server)
{
    m_client.setWatchdogInterval(options.watchdogMs);
}

UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::start()
{
    // An empty std::function, the default, falls back to the system's report.
    const bool online = m_options.online ? m_options.online() : SystemReportsConnection();
    if (!online) {
        m_ui.warning(dialogs("NoInternetConnection"));
        return end(Outcome::NoConnection);
    }
    begin();
}

void UpdateCheck::end(Outcome outcome)
{
    // Several paths can reach end(), such as fail() followed by end(); this guard keeps finished()
    // to a single emission.
    if (m_ended)
        return;
    m_ended = true;
    // The panel is hidden only if begin() got far enough to use it; an end before that touches no
    // UI.
    if (m_panelUsed)
        m_ui.hidePanel();
    // The silent run lasts this one check, whatever way it ends.
    SetSilentCheckRequested(false);
    emit finished(outcome);
}

void UpdateCheck::then(void (UpdateCheck::*next)(const TransferResult&))
{
    // then() is called before each request. Because the client never emits finished() from inside
    // head() or get(), the connection is always in place before the result arrives, and the
    // single-shot connection delivers only that one result.
    connect(
        &m_client, &UpdateClient::finished, this,
        [this, next](const TransferResult& result) {
            // Broken off for the end of the program: that is no failure to tell.
            if (result.stopped)
                return end(Outcome::Stopped);
            (this->*next)(result);
        },
        Qt::SingleShotConnection);
}

void UpdateCheck::say(const QString& text)
{
    if (m_silent)
        m_ui.splash(text);
    else
        m_ui.showPanel(text);
}

void UpdateCheck::openLatestVersionPage()
{
    OpenAddress(QUrl(WebAddresses::DownloadPage(WebLanguage())));
}

void UpdateCheck::deleteOldDownloads(const QString& folder)
{
    // Only inside the update folder: names such as setup.exe elsewhere are the user's own files.
    static const char* const oldNames[] = {"setup.exe", "vl-setup.exe", "vl-setup-extra.exe", "vl.exe",
                                           "vozlog 2 setup.exe"};
    // The loop stops at the first file that cannot be removed, so later names are left in place;
    // the check itself goes on.
    for (const char* name : oldNames) {
        QFile old(JoinPath(folder, QString::fromLatin1(name)));
        if (old.exists() && !old.remove()) {
            const QString text =
                dialogs("CantDelUpdateFiles") + reasonText(QStringLiteral("FileError"), old.errorString());
            // The silent run shows only the short text in the status bar, without the reason.
            if (m_silent)
                m_ui.statusBar(dialogs("CantDelUpdateFiles"));
            else
                m_ui.warning(text);
            return;
        }
    }
}

void UpdateCheck::fail(const StepError& error, Outcome outcome)
{
    // In the silent run the reason is not shown and the download page is not opened.
    if (m_silent) {
        m_ui.statusBar(dialogs("CantObtainUpdInfoPageCheck"));
        return end(outcome);
    }
    m_ui.warning(dialogs("CantObtainUpdInfoPageCheck") + QStringLiteral("\n\n") +
                 reasonText(error.kind, error.message));
    openLatestVersionPage();
    end(outcome);
}

void UpdateCheck::begin()
{
    // Portable mode ends the check without any message.
    if (PortableMode())
        return end(Outcome::NotRun);
    const QString folder = appContext().DataFolder + QStringLiteral("upd/");
    if (!EnsureFolder(folder))
        return end(Outcome::NotRun);
    deleteOldDownloads(folder);
    m_versionFile = JoinPath(folder, QStringLiteral("a_verze.txt"));

    // Set before the first progress text, so every later end() hides the panel.
    m_panelUsed = true;
    m_client.setProxy(ProxyFromSettings(settings()));
    say(dialogs("ConnToServer"));
    // The body is collected in memory and then saved to a file, because ReadVersionFile reads it
    // through an Ini built on that file.
    m_versionBody.open(QIODevice::WriteOnly);
    then(&UpdateCheck::versionFileReceived);
    m_client.get(kVersionFilePath, &m_versionBody);
}

void UpdateCheck::versionFileReceived(const TransferResult& got)
{
    // The transfer's error comes first; a failure to save the file replaces it only when the
    // transfer itself succeeded.
    QString failure = got.error;
    if (got.ok) {
        const Acting::Tried saved =
            Acting::Try([this] { SaveFileWhole(m_versionFile, m_versionBody.data()); });
        if (saved.failure)
            failure = saved.failure.message();
    }
    if (!failure.isEmpty()) {
        if (m_silent) {
            m_ui.statusBar(dialogs("CantConToServer"));
        } else {
            m_ui.warning(FillPlaceholders(dialogs("CantConToServerCheckPage"), QStringList{failure}));
            openLatestVersionPage();
        }
        return end(Outcome::ServerFailed);
    }

    say(dialogs("CheckingForUpdates"));
    m_offered = ReadVersionFile(Ini(m_versionFile));
    VersionNumber version;
    if (!ParseVersion(m_offered.verze, &version))
        return fail({QStringLiteral("VersionFileError"),
                     QStringLiteral("'%1' is not a version of three whole numbers").arg(m_offered.verze)});
    // A version equal to the running one, or older, counts as up to date.
    if (!IsNewer(version, RunningVersion())) {
        if (m_silent)
            m_ui.statusBar(dialogs("NoUpdAvailable"));
        else
            m_ui.info(dialogs("NoUpdAvailable"));
        return end(Outcome::UpToDate);
    }

    // The name comes from the server: it becomes a bare file name in the private temporary folder.
    m_package = SanitizeFileName(m_offered.package);
    // A missing checksum ends the check before anything is downloaded.
    if (m_offered.sha256.isEmpty())
        return fail({QStringLiteral("VersionFileError"),
                     QStringLiteral("The version file gives no SHA-256 checksum for %1").arg(m_package)});
    then(&UpdateCheck::packageAnnounced);
    // The HEAD request is used only to learn the package's length for the question.
    m_client.head(kPackageFolderPath + m_package);
}

void UpdateCheck::packageAnnounced(const TransferResult& announced)
{
    if (!announced.ok)
        return fail({QStringLiteral("NetworkError"), announced.error});
    const QString note = m_offered.installationNeeded() ? dialogs("UpdInstallationNeeded")
                                                        : dialogs("UpdInstallationNotNeeded");
    // One pass over the text: the server's texts may hold placeholders of their own.
    const QString question = FillPlaceholders(
        dialogs("NewVerAvailableDetailed"),
        QStringList{m_offered.verze, m_offered.datum, PackageSizeText(announced.length), note});
    if (!m_ui.ask(dialogs("NewVerAvailable"), question))
        return end(Outcome::Declined);

    // The application's temporary folder is tried first, then the system's; if both are empty, the
    // check fails.
    QString folder = appContext().TempFolder;
    if (folder.isEmpty())
        folder = SysAid::GetTempDirectory();
    if (folder.isEmpty())
        return fail({QStringLiteral("FileError"), QStringLiteral("No private temporary folder")});
    m_packagePath = JoinPath(folder, m_package);

    const QString getting = dialogs("GettingUpdate");
    say(getting);
    // Written beside its place and put there only once verified; otherwise nothing stays.
    const Acting::Tried made =
        Acting::Try([this] { m_download = std::make_unique<WholeFileSave>(m_packagePath); });
    // The WholeFileSave constructor may throw; Acting::Try turns that into a failure that is
    // reported as a FileError.
    if (made.failure)
        return fail({QStringLiteral("FileError"), made.failure.message()});
    // The sink must outlive the GET, so it is held as a member until packageReceived releases it.
    m_sink = std::make_unique<HashingSink>(m_download->device());
    const qint64 announcedLength = announced.length;
    connect(&m_client, &UpdateClient::progress, this,
            [this, getting, announcedLength](qint64 received, qint64 total) {
                // The GET's own total is preferred, then the length from the HEAD request.
                // Example: 512000 of 2048000 bytes gives 25, shown as "(25%)" (the division
                // truncates). With neither length known, the text has no percentage.
                const qint64 base = total > 0 ? total : announcedLength;
                m_ui.progress(base > 0 ? getting + QStringLiteral("(%1%)").arg(received * 100 / base)
                                       : getting);
            });
    then(&UpdateCheck::packageReceived);
    m_client.get(kPackageFolderPath + m_package, m_sink.get());
}

void UpdateCheck::packageReceived(const TransferResult& got)
{
    // Disconnected first, so no progress text arrives after the result.
    disconnect(&m_client, &UpdateClient::progress, this, nullptr);
    // The digest must be read before the sink is destroyed; m_sink only ever holds a HashingSink.
    const QByteArray digest = static_cast<HashingSink*>(m_sink.get())->digest();
    m_sink.reset();
    // Moved into a local variable so the member is empty on every path out of this step.
    const std::unique_ptr<WholeFileSave> download = std::move(m_download);
    if (!got.ok) {
        download->discard();
        return fail({QStringLiteral("NetworkError"), got.error});
    }
    if (digest != m_offered.sha256.toLatin1()) {
        download->discard();
        return fail({QStringLiteral("ChecksumError"),
                     QStringLiteral("The SHA-256 checksum of %1 differs from the version file's; the "
                                    "download was deleted")
                         .arg(m_package)},
                    Outcome::Unverified);
    }
    const Acting::Tried committed = Acting::Try([&download] { download->commit(); });
    if (committed.failure)
        return fail({QStringLiteral("FileError"), committed.failure.message()});
    say(dialogs("Done"));
    // Only the two exact values of instalace lead to the hand-over; any other value keeps the
    // verified file and ends with Downloaded.
    m_ui.pause(1500, [this] {
        if (m_offered.instalace != QLatin1String("ano") && m_offered.instalace != QLatin1String("ne"))
            return end(Outcome::Downloaded);
        say(dialogs("InstallationWillBeStarted"));
        m_ui.pause(2000, [this] { handOver(); });
    });
}

void UpdateCheck::handOver()
{
    // The program ends only once the desktop has taken the package; one it does not open is told.
    const QPointer<UpdateCheck> self(this);
    platform().openUrl(QUrl::fromLocalFile(m_packagePath), [self](const OpeningOutcome& outcome) {
        if (!self)
            return;
        if (!outcome.opened()) {
            QString reason = QStringLiteral("No program opens %1").arg(self->m_packagePath);
            if (!outcome.detail.isEmpty())
                reason += QStringLiteral("\n") + outcome.detail;
            return self->fail({QStringLiteral("FileError"), reason});
        }
        // The real UI ends the process here, so the end() below matters only for a UI whose
        // endProgram returns.
        self->m_ui.endProgram();
        self->end(Outcome::HandedOver);
    });
}

bool SystemReportsConnection()
{
    // When no backend is loaded and none offering reachability can be loaded, the state is
    // unknown, which counts as connected.
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    // Only Disconnected counts as offline; every other reachability state, Unknown included,
    // counts as online.
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace Update
