/*
 * Performs the update check's HTTPS requests one at a time. start() wires the reply's signals:
 * each readyRead or progress restarts the watchdog, and the stop timer polls LongOperation every
 * 50 ms. finish(), always queued, drains the last bytes, builds a TransferResult and emits
 * finished(). Requests refused before they go out also report through a queued finished(), so
 * callers can connect after calling head() or get().
 */
#include "app/update/UpdateClient.h"

#include <QIODevice>
#include <QNetworkReply>
#include <QSslConfiguration>

#include "core/CryptAid.h"
#include "core/Ini.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/WebAddresses.h"

namespace Update
{

namespace
{

QList<QSslCertificate>& extraCaCertificates()
{
    // A single list shared by every client; it stays empty unless set.
    static QList<QSslCertificate> certificates;
    return certificates;
}

} // namespace

void SetExtraCaCertificates(const QList<QSslCertificate>& certificates)
{
    extraCaCertificates() = certificates;
}

QUrl UpdateServer()
{
    // A value that is empty after trimming falls back to WebAddresses::Host.
    const QString server = Settings::ServerAktualizaci.read().trimmed();
    return QUrl(server.isEmpty() ? WebAddresses::Host : server);
}

QNetworkProxy ProxyFromSettings(const Ini& ini)
{
    // With the proxy setting off, NoProxy is returned explicitly rather than Qt's application
    // default.
    if (!Settings::Proxy.read(ini))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    QString password;
    if (!Decrypt(Settings::ProxyPwd.read(ini), &password))
        password.clear(); // a value the codec cannot open is no password
    // A port outside 0–65535 becomes 0; for example, 70000 gives 0.
    const int port = Settings::ProxyPort.read(ini);
    return QNetworkProxy(QNetworkProxy::HttpProxy, Settings::ProxyServer.read(ini),
                         quint16(port >= 0 && port <= 65535 ? port : 0), Settings::ProxyUser.read(ini),
                         password);
}

UpdateClient::UpdateClient(const QUrl& server, QObject* parent) : QObject(parent), m_server(server)
{
    // No proxy until setProxy is called.
    m_manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        // The stall flag makes finish() report the stall rather than the reply's own abort error.
        m_stalled = true;
        m_reply->abort();
    });
    // A request to end the program breaks the transfer off, rather than the watchdog later.
    m_stopCheck.setInterval(50);
    connect(&m_stopCheck, &QTimer::timeout, this, [this] {
        // The flag keeps this to a single abort per transfer.
        if (LongOperation::stopRequested() && !m_stopped) {
            m_stopped = true;
            m_reply->abort();
        }
    });
}

UpdateClient::~UpdateClient()
{
    if (m_reply) {
        // Gone with its owner (the program ends): the transfer ends without a word.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

QUrl UpdateClient::url(const QString& path) const
{
    QUrl url = m_server;
    QString base = url.path(QUrl::FullyDecoded);
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path, QUrl::DecodedMode);
    return url;
}

QNetworkRequest UpdateClient::request(const QString& path) const
{
    QNetworkRequest request(url(path));
    request.setRawHeader("Accept", "text/html, */*");
    // Redirects are followed, but never from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!extraCaCertificates().isEmpty())
        ssl.addCaCertificates(extraCaCertificates());
    request.setSslConfiguration(ssl);
    return request;
}

void UpdateClient::head(const QString& path)
{
    if (!secure())
        return refuse(QStringLiteral("Only secure (https) addresses are used: %1").arg(m_server.toString()));
    start(m_manager.head(request(path)), nullptr);
}

void UpdateClient::get(const QString& path, QIODevice* sink)
{
    if (!secure())
        return refuse(QStringLiteral("Only secure (https) addresses are used: %1").arg(m_server.toString()));
    start(m_manager.get(request(path)), sink);
}

bool UpdateClient::secure() const
{
    // Both the https scheme and a non-empty host are required.
    return m_server.scheme() == QLatin1String("https") && !m_server.host().isEmpty();
}

void UpdateClient::refuse(const QString& error)
{
    TransferResult result;
    result.error = error;
    // m_reply is left unset, so busy() stays false for a refused request.
    QMetaObject::invokeMethod(
        this, [this, result] { emit finished(result); }, Qt::QueuedConnection);
}

void UpdateClient::start(QNetworkReply* reply, QIODevice* sink)
{
    // Only one request may run at a time.
    Q_ASSERT(!m_reply);
    m_reply = reply;
    m_sink = sink;
    m_stalled = false;
    m_stopped = false;
    m_writeError.clear();
    // Held for the whole transfer, so the transfer counts as long work until finish() releases it.
    m_operation = std::make_unique<LongOperation::Scope>();
    connect(reply, &QIODevice::readyRead, this, [this] {
        m_watchdog.start();
        drain();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_watchdog.start();
        // Zero-byte progress is not forwarded.
        if (received > 0)
            emit progress(received, total);
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this] { m_watchdog.start(); });
    // Queued: a reply may finish while it is being aborted, inside the caller's own call.
    connect(reply, &QNetworkReply::finished, this, &UpdateClient::finish, Qt::QueuedConnection);
    // The interval is read at each start, so setWatchdogInterval applies from the next request on.
    m_watchdog.setInterval(m_watchdogMs);
    m_watchdog.start();
    m_stopCheck.start();
    if (reply->isFinished()) // refused at once: its signal has gone already
        QMetaObject::invokeMethod(this, &UpdateClient::finish, Qt::QueuedConnection);
}

void UpdateClient::drain()
{
    // After an abort the reply is closed, and nothing more is read.
    if (!m_reply->isOpen()) // aborted
        return;
    const QByteArray data = m_reply->readAll();
    // After the first write error, later data is no longer written. With no sink, as for a HEAD
    // request, the data is read and dropped.
    if (m_sink && m_writeError.isEmpty() && m_sink->write(data) != data.size()) {
        m_writeError = m_sink->errorString();
        m_reply->abort();
    }
}

void UpdateClient::finish()
{
    m_watchdog.stop();
    m_stopCheck.stop();
    drain();
    // m_reply is cleared before finished() is emitted, so a handler can start the next request at
    // once; the old reply is deleted when this function returns.
    const std::unique_ptr<QNetworkReply> reply(std::exchange(m_reply, nullptr));
    reply->disconnect(this);

    TransferResult result;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    result.length = length.isValid() ? length.toLongLong() : -1;
    // Only the first matching cause is reported: a stop, then a stall, then a write error, then
    // the reply's own error. An abort caused by the watchdog is therefore reported as the stall,
    // not as the reply's cancellation error.
    if (m_stopped)
        result.error = QStringLiteral("The transfer was broken off: the program is ending.");
    else if (m_stalled)
        result.error = QStringLiteral("The server sent no data for %1 seconds: %2")
                           .arg(m_watchdogMs / 1000.0)
                           .arg(reply->url().toString());
    else if (!m_writeError.isEmpty())
        result.error = m_writeError;
    else if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    result.ok = result.error.isEmpty();
    result.stopped = m_stopped;
    m_sink = nullptr;
    // No longer long work: the end of the program may go on, once the caller has heard of it.
    m_operation.reset();
    emit finished(result);
}

} // namespace Update
