#pragma once

#include <functional>

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class Ini;
class QIODevice;

namespace Update
{

// How one request ended. `error` is the failure's text (empty on success); `length` is the
// length the server announced, -1 when it announced none.
struct TransferResult {
    bool ok = false;
    QString error;
    qint64 length = -1;
};

// The requests of the update check, over HTTPS only, each waited for on the calling thread (the
// window keeps being painted through the local event loop). A watchdog drops a transfer through
// which no byte moved for its interval, whether before the first byte or after some.
class UpdateClient
{
public:
    // `server` is the update server's address ("https://host[:port]"); the paths are added to it.
    explicit UpdateClient(const QUrl& server);

    void setProxy(const QNetworkProxy& proxy) { m_manager.setProxy(proxy); }
    void setWatchdogInterval(int ms) { m_watchdogMs = ms; }

    QUrl url(const QString& path) const;
    TransferResult head(const QString& path);
    // Writes the body into `sink` as it arrives; `progress` gets the bytes received so far and
    // the total announced (-1 when unknown).
    TransferResult get(const QString& path, QIODevice* sink,
                       const std::function<void(qint64 received, qint64 total)>& progress = {});

private:
    TransferResult wait(QNetworkReply* reply, QIODevice* sink,
                        const std::function<void(qint64, qint64)>& progress);
    QNetworkRequest request(const QString& path) const;
    bool secure() const;
    TransferResult insecure() const;

    QNetworkAccessManager m_manager;
    QUrl m_server;
    int m_watchdogMs = 5000;
};

// The update server of the settings ([pripojeni] ServerAktualizaci), the product's site when
// none is set.
QUrl UpdateServer();
// The proxy of the settings: none unless [pripojeni] Proxy is on; the password deciphered with
// the secret codec.
QNetworkProxy ProxyFromSettings(const Ini& ini);

// Extra certificate authorities the requests trust besides the system's. Only tests set them,
// for their own local server.
void SetExtraCaCertificates(const QList<QSslCertificate>& certificates);

} // namespace Update
