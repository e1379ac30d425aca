#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QStringList>
#include <QUrl>

class QSslSocket;

// An HTTPS server on 127.0.0.1 in the test's own process, with a self-signed certificate made
// for it. The program does not trust that certificate: a test hands certificate() to the code
// under test as an extra CA. Each path answers as its Response says; every request is recorded
// as "METHOD /path".
class HttpsTestServer : public QObject
{
    Q_OBJECT

public:
    enum class Behaviour {
        Complete,    // the whole answer, then the connection closes
        StallAfter,  // the headers and `cutAfter` body bytes, then nothing (the connection stays open)
        CloseAfter,  // the headers and `cutAfter` body bytes, then the connection closes
        NeverAnswer, // reads the request and never answers
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers; // extra headers ("Location", …)
        Behaviour behaviour = Behaviour::Complete;
        qsizetype cutAfter = 0;
        bool announceLength = true; // send Content-Length (the body's full size)
    };

    HttpsTestServer();
    ~HttpsTestServer() override;

    bool listening() const { return m_server.isListening(); }
    // "https://127.0.0.1:<port>"
    QUrl baseUrl() const;
    quint16 port() const { return m_server.serverPort(); }
    QSslCertificate certificate() const { return m_certificate; }

    void serve(const QString& path, const Response& response);
    void serve(const QString& path, const QByteArray& body, int status = 200);
    QStringList requests;

private:
    void answer(QSslSocket* socket);

    QSslServer m_server;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QHash<QString, Response> m_responses;
    QHash<QSslSocket*, QByteArray> m_pending;
    QList<QPointer<QSslSocket>> m_open;
};
