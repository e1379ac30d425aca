/*
 * Exercises Update::UpdateClient on its own, against HttpsTestServer and bare QTcpServer sockets.
 * transfer() hooks finished and, when given, progress, starts a request through a callback, and
 * waits up to 30 s; a request that never ends comes back as a result with its own error text, so a
 * hang fails the test instead of blocking it. head() and get() are thin wrappers over transfer().
 * The tests cover lengths and progress, blanks in the path, failure texts, the watchdog, breaking
 * off through LongOperation, refusing certificates that are not accepted and plain http, and the
 * proxy read from the settings.
 */
#include <optional>

#include <QBuffer>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "HttpsTestServer.h"
#include "TestSupport.h"
#include "app/update/UpdateClient.h"
#include "core/CryptAid.h"
#include "core/LongOperation.h"
#include "core/Settings.h"

using Behaviour = HttpsTestServer::Behaviour;
using Update::TransferResult;
using Update::UpdateClient;

namespace
{

// Only its bytes and length are compared here, so it needs no sha256 line.
const QByteArray kVersionFile = "[PosledniVerze]\r\nverze=9.0.0\r\ndatum=1.2.2030\r\ninstalace=ano\r\n";

// Starts a request with `start` and waits for its end; `progress` gets its progress meanwhile.
TransferResult transfer(UpdateClient& client, const std::function<void()>& start,
                        const std::function<void(qint64, qint64)>& progress = {})
{
    std::optional<TransferResult> result;
    QObject::connect(
        &client, &UpdateClient::finished, &client, [&](const TransferResult& ended) { result = ended; },
        Qt::SingleShotConnection);
    QMetaObject::Connection progressing;
    // Connected only when a callback is given; disconnected below for the same reason as the
    // single-shot connection, since `progress` is a reference to the caller's function.
    if (progress)
        progressing = QObject::connect(&client, &UpdateClient::progress, &client, progress);
    start();
    const bool ended = QTest::qWaitFor([&] { return result.has_value(); }, 30000);
    // With no callback the connection is empty, and disconnecting it does nothing.
    QObject::disconnect(progressing);
    if (ended)
        return *result;
    TransferResult timedOut;
    timedOut.error = QStringLiteral("the request never ended");
    return timedOut;
}

TransferResult head(UpdateClient& client, const QString& path)
{
    return transfer(client, [&] { client.head(path); });
}

TransferResult get(UpdateClient& client, const QString& path, QIODevice* sink,
                   const std::function<void(qint64, qint64)>& progress = {})
{
    return transfer(
        client, [&] { client.get(path, sink); }, progress);
}

HttpsTestServer::Response cut(Behaviour behaviour, qsizetype after)
{
    HttpsTestServer::Response response;
    // 64 KiB, that is 65536 bytes, so the cut points used (0 and 1000) fall inside the body.
    response.body = QByteArray(64 * 1024, 'x');
    response.behaviour = behaviour;
    response.cutAfter = after;
    return response;
}

} // namespace

// Needed so Response can be a QTest data column.
Q_DECLARE_METATYPE(HttpsTestServer::Response)

class TestUpdateClient : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpsTestServer> server;

private slots:
    void init()
    {
        server = std::make_unique<HttpsTestServer>();
        QVERIFY(server->listening());
        // The test server's certificate is accepted only through this; cleanup takes it away
        // again.
        Update::SetExtraCaCertificates({server->certificate()});
    }
    void cleanup()
    {
        Update::SetExtraCaCertificates({});
        server.reset();
    }

    void fetchesTheVersionFileWithItsLength()
    {
        server->serve(QStringLiteral("/vozlog/upd/verze.txt"), kVersionFile);
        UpdateClient client(server->baseUrl());
        // HEAD reports the body's full length without downloading it.
        QCOMPARE(head(client, QStringLiteral("/vozlog/upd/verze.txt")).length, kVersionFile.size());
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QList<qint64> seen;
        const TransferResult result = get(client, QStringLiteral("/vozlog/upd/verze.txt"), &sink,
                                          [&](qint64 got, qint64) { seen.append(got); });
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(sink.data(), kVersionFile);
        QVERIFY(!seen.isEmpty());
        // The last progress report counts every byte of the body.
        QCOMPARE(seen.last(), kVersionFile.size());
        QCOMPARE(server->requests, QStringList({QStringLiteral("HEAD /vozlog/upd/verze.txt"),
                                                QStringLiteral("GET /vozlog/upd/verze.txt")}));
    }

    void aPackageNameWithBlanksIsEncodedInThePath()
    {
        // The path holds blanks; getting "MZ" back shows the request reached the served path.
        server->serve(QStringLiteral("/vozlog/upd/vozlog 2 setup.exe"), QByteArray("MZ"));
        UpdateClient client(server->baseUrl());
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QVERIFY(get(client, QStringLiteral("/vozlog/upd/vozlog 2 setup.exe"), &sink).ok);
        QCOMPARE(sink.data(), QByteArray("MZ"));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<HttpsTestServer::Response>("response");
        QTest::addColumn<QString>("errorPart");
        HttpsTestServer::Response missing;
        missing.status = 404;
        missing.body = "no such file";
        // Each row expects a fragment of the failure text: the HTTP reason, a closed connection,
        // the watchdog's "no data", or the refused redirect.
        QTest::newRow("404") << missing << "Not Found";
        QTest::newRow("closed mid-answer") << cut(Behaviour::CloseAfter, 1000) << "closed";
        // Both a server that never answers and one that stops after 1000 bytes end through the
        // watchdog, set to 1 s below.
        QTest::newRow("accepts and never answers") << cut(Behaviour::NeverAnswer, 0) << "no data";
        QTest::newRow("stalls after its first bytes") << cut(Behaviour::StallAfter, 1000) << "no data";
        HttpsTestServer::Response downgrade;
        downgrade.status = 302;
        downgrade.headers.append(
            qMakePair(QByteArray("Location"), QByteArray("http://127.0.0.1:1/vozlog/upd/verze.txt")));
        QTest::newRow("redirect to plain http") << downgrade << "redirect";
    }
    void failuresAreReported()
    {
        QFETCH(HttpsTestServer::Response, response);
        QFETCH(QString, errorPart);
        server->serve(QStringLiteral("/f"), response);
        UpdateClient client(server->baseUrl());
        // Keeps the stalling rows to about a second instead of the default 5.
        client.setWatchdogInterval(1000);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        const TransferResult result = get(client, QStringLiteral("/f"), &sink);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
        // Exactly one GET: the failure is not retried and the redirect is not followed.
        QCOMPARE(server->requests, QStringList{QStringLiteral("GET /f")});
    }

    // The watchdog's own interval, on a transfer that has already delivered data.
    void theFiveSecondWatchdogEndsAStalledTransfer()
    {
        // No setWatchdogInterval call, so the default 5 s watchdog ends the transfer, and its text
        // names that interval.
        server->serve(QStringLiteral("/f"), cut(Behaviour::StallAfter, 1000));
        UpdateClient client(server->baseUrl());
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        const TransferResult result = get(client, QStringLiteral("/f"), &sink);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QLatin1String("no data for 5 seconds")), qPrintable(result.error));
        // The bytes that came before the stall reach the sink, at most the 1000 the server sent.
        QVERIFY(sink.data().size() >= 1 && sink.data().size() <= 1000);
    }

    // The end of the program asked for while a transfer waits: broken off at once rather than
    // after the watchdog, and the end, which waits while long work runs, follows the transfer's.
    void anEndOfTheProgramBreaksTheTransferOff()
    {
        server->serve(QStringLiteral("/f"), cut(Behaviour::StallAfter, 1000));
        UpdateClient client(server->baseUrl());
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        bool runningMeanwhile = false;
        // After 300 ms, well before the 5 s watchdog, records whether the transfer counts as long
        // work and then asks for the end.
        QTimer::singleShot(300, [&] {
            runningMeanwhile = LongOperation::running();
            LongOperation::requestStop();
        });
        const TransferResult result = get(client, QStringLiteral("/f"), &sink);
        QVERIFY(runningMeanwhile);
        QVERIFY(!result.ok);
        QVERIFY(result.stopped);
        // Not the watchdog's failure after its 5 seconds.
        QVERIFY2(result.error.contains(QLatin1String("broken off")), qPrintable(result.error));
        // Once the transfer is over it no longer counts as long work, so the end can go on.
        QVERIFY(!LongOperation::running());
    }

    void aServerTheSystemDoesNotTrustIsRefused()
    {
        // Without the extra CA the test server's certificate is refused during the handshake, so
        // no request reaches it and the sink stays empty.
        Update::SetExtraCaCertificates({});
        server->serve(QStringLiteral("/f"), QByteArray("data"));
        UpdateClient client(server->baseUrl());
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        const TransferResult result = get(client, QStringLiteral("/f"), &sink);
        QVERIFY(!result.ok);
        QVERIFY(sink.data().isEmpty());
        QVERIFY(server->requests.isEmpty());
    }

    void plainHttpIsNeverAsked()
    {
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost));
        // A plain http base address; the client must refuse it with a text naming https.
        UpdateClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(plain.serverPort())));
        const TransferResult result = head(client, QStringLiteral("/vozlog/upd/verze.txt"));
        QVERIFY(!result.ok);
        QVERIFY(result.error.contains(QLatin1String("https")));
        // The short wait gives a stray connection time to arrive, so finding none shows the client
        // never connected at all.
        QTest::qWait(100);
        QVERIFY(!plain.hasPendingConnections());
    }

    void theProxyComesFromTheSettings()
    {
        TestEnvironment env;
        // A fresh environment has no proxy set, which reads as NoProxy.
        QCOMPARE(Update::ProxyFromSettings(env.settings()).type(), QNetworkProxy::NoProxy);

        QTcpServer proxy;
        QVERIFY(proxy.listen(QHostAddress::LocalHost));
        QVERIFY(Settings::Proxy.write(env.settings(), true));
        QVERIFY(Settings::ProxyServer.write(env.settings(), QStringLiteral("127.0.0.1")));
        QVERIFY(Settings::ProxyPort.write(env.settings(), proxy.serverPort()));
        QVERIFY(Settings::ProxyUser.write(env.settings(), QStringLiteral("jana")));
        // The password is stored through Encrypt and must come back as the plain text.
        QVERIFY(Settings::ProxyPwd.write(env.settings(), Encrypt(QStringLiteral("tajné heslo"))));
        const QNetworkProxy read = Update::ProxyFromSettings(env.settings());
        QCOMPARE(read.type(), QNetworkProxy::HttpProxy);
        QCOMPARE(read.hostName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(read.port(), proxy.serverPort());
        QCOMPARE(read.user(), QStringLiteral("jana"));
        QCOMPARE(read.password(), QStringLiteral("tajné heslo"));

        // The request really goes through it: the tunnel is asked of the proxy, not the server.
        QByteArray asked;
        // The fake proxy collects what it is asked until the blank line that ends the headers and
        // then closes, so the HEAD fails, but only after the request has been captured.
        connect(&proxy, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* socket = proxy.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&asked, socket] {
                asked += socket->readAll();
                if (asked.contains("\r\n\r\n"))
                    socket->close();
            });
        });
        UpdateClient client(server->baseUrl());
        client.setProxy(read);
        // Bounds the wait if the fake proxy's close is not noticed.
        client.setWatchdogInterval(2000);
        QVERIFY(!head(client, QStringLiteral("/f")).ok);
        // The client must ask the proxy for a tunnel to the test server's host and port, and the
        // server itself must see no request.
        QVERIFY2(asked.startsWith("CONNECT 127.0.0.1:" + QByteArray::number(server->port())),
                 asked.constData());
        QVERIFY(server->requests.isEmpty());
    }

    void aPasswordTheCodecCannotOpenIsNoPassword()
    {
        TestEnvironment env;
        QVERIFY(Settings::Proxy.write(env.settings(), true));
        // Text not written by Encrypt cannot be opened, and it then yields an empty password
        // rather than the raw setting.
        QVERIFY(Settings::ProxyPwd.write(env.settings(), QStringLiteral("plain text, not enciphered")));
        QVERIFY(Update::ProxyFromSettings(env.settings()).password().isEmpty());
    }
};

// No widgets are used here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestUpdateClient)
#include "test_update_client.moc"
