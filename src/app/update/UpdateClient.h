#pragma once

#include <memory>

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "core/LongOperation.h"

class Ini;
class QIODevice;

namespace Update
{

// How one request ended. `error` is the failure's text (empty on success); `length` is the
// length the server announced, -1 when it announced none; `stopped` tells a transfer broken off
// for the end of the program.
struct TransferResult {
    bool ok = false;
    QString error;
    qint64 length = -1;
    bool stopped = false;
};

// The requests of the update check, over HTTPS only, one at a time. A request is started and
// goes on while the window thread goes on; finished() tells how it ended. A watchdog drops a
// transfer through which no byte moved for its interval, whether before the first byte or after
// some. While a transfer runs it counts as long work: a request to end the program breaks it off
// (LongOperation::requestStop), and the end waits for it to have ended.
class UpdateClient : public QObject
{
    Q_OBJECT

public:
    // `server` is the update server's address ("https://host[:port]"); the paths are added to it.
    explicit UpdateClient(const QUrl& server, QObject* parent = nullptr);
    ~UpdateClient() override;

    void setProxy(const QNetworkProxy& proxy) { m_manager.setProxy(proxy); }
    void setWatchdogInterval(int ms) { m_watchdogMs = ms; }

    QUrl url(const QString& path) const;
    // Starts a HEAD request.
    void head(const QString& path);
    // Starts a GET request that writes the body into `sink` as it arrives; progress() tells the
    // bytes received so far and the total announced (-1 when unknown).
    void get(const QString& path, QIODevice* sink);
    bool busy() const { return m_reply != nullptr; }

signals:
    void progress(qint64 received, qint64 total);
    // The request has ended; emitted once per request, never from inside head() or get().
    void finished(const Update::TransferResult& result);

private:
    void start(QNetworkReply* reply, QIODevice* sink);
    void drain();
    void finish();
    // Ends a request that was refused before it went out.
    void refuse(const QString& error);
    QNetworkRequest request(const QString& path) const;
    bool secure() const;

    QNetworkAccessManager m_manager;
    QUrl m_server;
    int m_watchdogMs = 5000;
    // The running request.
    QNetworkReply* m_reply = nullptr;
    QIODevice* m_sink = nullptr;
    std::unique_ptr<LongOperation::Scope> m_operation;
    QTimer m_watchdog;
    QTimer m_stopCheck;
    bool m_stalled = false;
    bool m_stopped = false;
    QString m_writeError;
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
