#include "app/update/UpdateClient.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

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
    const QString server = Settings::ServerAktualizaci.read().trimmed();
    return QUrl(server.isEmpty() ? WebAddresses::Host : server);
}

QNetworkProxy ProxyFromSettings(const Ini& ini)
{
    if (!Settings::Proxy.read(ini))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    QString password;
    if (!Decrypt(Settings::ProxyPwd.read(ini), &password))
        password.clear(); // a value the codec cannot open is no password
    const int port = Settings::ProxyPort.read(ini);
    return QNetworkProxy(QNetworkProxy::HttpProxy, Settings::ProxyServer.read(ini),
                         quint16(port >= 0 && port <= 65535 ? port : 0), Settings::ProxyUser.read(ini),
                         password);
}

UpdateClient::UpdateClient(const QUrl& server) : m_server(server)
{
    m_manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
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

TransferResult UpdateClient::head(const QString& path)
{
    if (!secure())
        return insecure();
    return wait(m_manager.head(request(path)), nullptr, {});
}

TransferResult UpdateClient::get(const QString& path, QIODevice* sink,
                                 const std::function<void(qint64, qint64)>& progress)
{
    if (!secure())
        return insecure();
    return wait(m_manager.get(request(path)), sink, progress);
}

bool UpdateClient::secure() const
{
    return m_server.scheme() == QLatin1String("https") && !m_server.host().isEmpty();
}

TransferResult UpdateClient::insecure() const
{
    TransferResult result;
    result.error = QStringLiteral("Only secure (https) addresses are used: %1").arg(m_server.toString());
    return result;
}

TransferResult UpdateClient::wait(QNetworkReply* reply, QIODevice* sink,
                                  const std::function<void(qint64, qint64)>& progress)
{
    std::unique_ptr<QNetworkReply> owned(reply);
    TransferResult result;
    // A request to end the program while the transfer runs breaks it off first; the end follows
    // once this wait has returned, never inside it.
    const LongOperation::Scope operation;
    bool stopped = false;
    QTimer stopCheck;
    stopCheck.setInterval(50);
    QObject::connect(&stopCheck, &QTimer::timeout, reply, [&] {
        if (LongOperation::stopRequested() && !stopped) {
            stopped = true;
            reply->abort();
        }
    });
    stopCheck.start();

    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(m_watchdogMs);
    bool stalled = false;
    QString writeError;
    QObject::connect(&watchdog, &QTimer::timeout, reply, [&] {
        stalled = true;
        reply->abort();
    });
    const auto drain = [&] {
        if (!reply->isOpen()) // aborted
            return;
        const QByteArray data = reply->readAll();
        if (sink && writeError.isEmpty() && sink->write(data) != data.size()) {
            writeError = sink->errorString();
            reply->abort();
        }
    };
    QObject::connect(reply, &QIODevice::readyRead, &loop, [&] {
        watchdog.start();
        drain();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        watchdog.start();
        if (progress && received > 0)
            progress(received, total);
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&] { watchdog.start(); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    watchdog.start();
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    watchdog.stop();
    drain();

    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    result.length = length.isValid() ? length.toLongLong() : -1;
    if (stopped)
        result.error = QStringLiteral("The transfer was broken off: the program is ending.");
    else if (stalled)
        result.error = QStringLiteral("The server sent no data for %1 seconds: %2")
                           .arg(m_watchdogMs / 1000.0)
                           .arg(reply->url().toString());
    else if (!writeError.isEmpty())
        result.error = writeError;
    else if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    result.ok = result.error.isEmpty();
    return result;
}

} // namespace Update
