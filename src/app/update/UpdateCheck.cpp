#include "app/update/UpdateCheck.h"

#include <optional>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkInformation>
#include <QScopeGuard>

#include "app/update/UpdateClient.h"
#include "app/update/VersionFile.h"
#include "core/AppContext.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "core/WholeFileSave.h"
#include "gui/Platform.h"

namespace Update
{

namespace
{

const QString kVersionFilePath = QStringLiteral("/vozlog/upd/verze.txt");
const QString kPackageFolderPath = QStringLiteral("/vozlog/upd/");

QString dialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

// A failure of one step: the kind of error and its message, as the reason line shows them.
struct StepError {
    QString kind;
    QString message;
};

QString reasonText(const StepError& error)
{
    return DelphiFormat(dialogs("ReasonErrorDescription"), QStringList{error.kind, error.message});
}

// Passes the bytes on to the file and keeps their SHA-256.
class HashingSink : public QIODevice
{
public:
    explicit HashingSink(QIODevice& target) : m_target(target) { open(QIODevice::WriteOnly); }
    QByteArray digest() const { return m_hash.result().toHex(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 written = m_target.write(data, size);
        if (written != size) {
            setErrorString(m_target.errorString());
            return -1;
        }
        m_hash.addData(QByteArrayView(data, size));
        return size;
    }

private:
    QIODevice& m_target;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

class Check
{
public:
    Check(UpdateUi& ui, const CheckOptions& options)
        : m_ui(ui), m_silent(appContext().SilentUpdateCheck), m_client(options.server)
    {
        m_client.setWatchdogInterval(options.watchdogMs);
    }

    Outcome run();

private:
    // The check's own progress texts: the splash window in the silent run, else the busy notice.
    void say(const QString& text)
    {
        if (m_silent)
            m_ui.splash(text);
        else
            m_ui.showPanel(text);
    }
    void deleteOldDownloads(const QString& folder);
    bool fetchVersionFile(const QString& folder, StepError* error);
    Outcome offerAndDownload(const VersionFile& offered);
    Outcome fail(const StepError& error);
    void openLatestVersionPage()
    {
        platform().openUrl(QUrl(WebAddresses::DownloadPage(appContext().WebLanguage)));
    }

    UpdateUi& m_ui;
    const bool m_silent;
    UpdateClient m_client;
    QString m_versionFile;
};

void Check::deleteOldDownloads(const QString& folder)
{
    // Only inside the update folder: names such as setup.exe elsewhere are the user's own files.
    static const char* const oldNames[] = {"setup.exe", "vl-setup.exe", "vl-setup-extra.exe", "vl.exe",
                                           "vozlog 2 setup.exe"};
    for (const char* name : oldNames) {
        QFile old(JoinPath(folder, QString::fromLatin1(name)));
        if (old.exists() && !old.remove()) {
            const QString text =
                dialogs("CantDelUpdateFiles") + reasonText({QStringLiteral("FileError"), old.errorString()});
            if (m_silent)
                m_ui.statusBar(dialogs("CantDelUpdateFiles"));
            else
                m_ui.warning(text);
            return;
        }
    }
}

bool Check::fetchVersionFile(const QString& folder, StepError* error)
{
    QBuffer body;
    body.open(QIODevice::WriteOnly);
    const TransferResult got = m_client.get(kVersionFilePath, &body);
    if (!got.ok) {
        *error = {QStringLiteral("NetworkError"), got.error};
        return false;
    }
    m_versionFile = JoinPath(folder, QStringLiteral("a_verze.txt"));
    try {
        SaveFileWhole(m_versionFile, body.data());
    } catch (const FileSaveError& e) {
        *error = {QStringLiteral("FileError"), e.message()};
        return false;
    }
    return true;
}

Outcome Check::fail(const StepError& error)
{
    if (m_silent) {
        m_ui.statusBar(dialogs("CantObtainUpdInfoPageCheck"));
        return Outcome::Failed;
    }
    m_ui.warning(dialogs("CantObtainUpdInfoPageCheck") + QStringLiteral("\n\n") + reasonText(error));
    openLatestVersionPage();
    return Outcome::Failed;
}

Outcome Check::run()
{
    const AppContext& ctx = appContext();
    if (ctx.PortableMode)
        return Outcome::NotRun;
    const QString folder = ctx.DataFolder + QStringLiteral("upd/");
    if (!EnsureFolder(folder))
        return Outcome::NotRun;
    deleteOldDownloads(folder);

    const auto hidePanel = qScopeGuard([this] { m_ui.hidePanel(); });
    m_client.setProxy(ProxyFromSettings(settings()));

    say(dialogs("ConnToServer"));
    StepError error;
    if (!fetchVersionFile(folder, &error)) {
        if (m_silent) {
            m_ui.statusBar(dialogs("CantConToServer"));
        } else {
            m_ui.warning(DelphiFormat(dialogs("CantConToServerCheckPage"), QStringList{error.message}));
            openLatestVersionPage();
        }
        return Outcome::ServerFailed;
    }

    say(dialogs("CheckingForUpdates"));
    const VersionFile offered = ReadVersionFile(Ini(m_versionFile));
    VersionNumber version;
    if (!ParseVersion(offered.verze, &version))
        return fail({QStringLiteral("VersionFileError"),
                     QStringLiteral("'%1' is not a version of three whole numbers").arg(offered.verze)});
    if (!IsNewer(version, RunningVersion())) {
        if (m_silent)
            m_ui.statusBar(dialogs("NoUpdAvailable"));
        else
            m_ui.info(dialogs("NoUpdAvailable"));
        return Outcome::UpToDate;
    }
    return offerAndDownload(offered);
}

Outcome Check::offerAndDownload(const VersionFile& offered)
{
    // The name comes from the server: it becomes a bare file name in the private temporary folder.
    const QString name = SanitizeFileName(offered.package);
    if (offered.sha256.isEmpty())
        return fail({QStringLiteral("VersionFileError"),
                     QStringLiteral("The version file gives no SHA-256 checksum for %1").arg(name)});
    const TransferResult announced = m_client.head(kPackageFolderPath + name);
    if (!announced.ok)
        return fail({QStringLiteral("NetworkError"), announced.error});

    const QString note =
        offered.installationNeeded() ? dialogs("UpdInstallationNeeded") : dialogs("UpdInstallationNotNeeded");
    // One pass over the text: the server's texts may hold placeholders of their own.
    const QString question =
        DelphiFormat(dialogs("NewVerAvailableDetailed"),
                     QStringList{offered.verze, offered.datum, PackageSizeText(announced.length), note});
    if (!m_ui.ask(dialogs("NewVerAvailable"), question))
        return Outcome::Declined;

    QString folder = appContext().TempFolder;
    if (folder.isEmpty())
        folder = SysAid::GetTempDirectory();
    if (folder.isEmpty())
        return fail({QStringLiteral("FileError"), QStringLiteral("No private temporary folder")});
    const QString path = JoinPath(folder, name);

    const QString getting = dialogs("GettingUpdate");
    say(getting);
    // Written beside its place and put there only once verified; otherwise nothing stays.
    std::optional<WholeFileSave> file;
    try {
        file.emplace(path);
    } catch (const FileSaveError& e) {
        return fail({QStringLiteral("FileError"), e.message()});
    }
    HashingSink sink(file->device());
    const TransferResult got =
        m_client.get(kPackageFolderPath + name, &sink, [&](qint64 received, qint64 total) {
            const qint64 base = total > 0 ? total : announced.length;
            m_ui.progress(base > 0 ? getting + QStringLiteral("(%1%)").arg(received * 100 / base) : getting);
        });
    if (!got.ok) {
        file->discard();
        return fail({QStringLiteral("NetworkError"), got.error});
    }
    if (sink.digest() != offered.sha256.toLatin1()) {
        file->discard();
        fail({QStringLiteral("ChecksumError"),
              QStringLiteral(
                  "The SHA-256 checksum of %1 differs from the version file's; the download was deleted")
                  .arg(name)});
        return Outcome::Unverified;
    }
    try {
        file->commit();
    } catch (const FileSaveError& e) {
        return fail({QStringLiteral("FileError"), e.message()});
    }
    say(dialogs("Done"));
    m_ui.pause(1500);

    if (offered.instalace != QLatin1String("ano") && offered.instalace != QLatin1String("ne"))
        return Outcome::Downloaded;
    say(dialogs("InstallationWillBeStarted"));
    m_ui.pause(2000);
    if (!platform().openUrl(QUrl::fromLocalFile(path)))
        return fail({QStringLiteral("FileError"), QStringLiteral("No program opens %1").arg(path)});
    m_ui.endProgram();
    return Outcome::HandedOver;
}

} // namespace

bool SystemReportsConnection()
{
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

Outcome RunUpdateCheck(UpdateUi& ui, const CheckOptions& options)
{
    // The silent run lasts this one check, whatever way it ends.
    const auto endSilentRun = qScopeGuard([] { appContext().SilentUpdateCheck = false; });
    const bool online = options.online ? options.online() : SystemReportsConnection();
    if (!online) {
        ui.warning(Preloz(QStringLiteral("Dialogs"), QStringLiteral("NoInternetConnection")));
        return Outcome::NoConnection;
    }
    return Check(ui, options).run();
}

} // namespace Update
