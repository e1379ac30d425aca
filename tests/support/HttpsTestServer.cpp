/*
 * Builds a throwaway self-signed P-256 certificate with OpenSSL when constructed, gives it to a
 * QSslServer listening on a free localhost port, and answers each request from a table of
 * Responses keyed by path. Accepted sockets are kept in m_open, and their bytes gather in
 * m_pending until the blank line that ends the request head. Then answer() parses the request
 * line, records it in requests, and writes the status line, headers and body as the Response's
 * Behaviour says. If making the certificate fails, the constructor returns before listen, so
 * listening() reports false. The destructor aborts every socket still open.
 */
#include "HttpsTestServer.h"

#include <memory>

#include <QSslConfiguration>
#include <QSslSocket>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace
{

// Adapts an OpenSSL free function to unique_ptr, so each key, certificate and BIO is freed on
// every early return of makeCertificate.
template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// BIO_get_mem_data only points data at the BIO's buffer; the QByteArray constructor copies those
// bytes, so the result outlives the BIO.
QByteArray bioBytes(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

bool addExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as both issuer and subject, as it signs itself; the "hash" subject
    // key identifier is computed from the subject certificate's public key, so set_pubkey must
    // come before this call.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    // ext is freed whether or not adding it succeeded.
    X509_EXTENSION_free(ext);
    return added;
}

// A P-256 key and a self-signed certificate for 127.0.0.1, valid from a day ago for a day.
bool makeCertificate(QByteArray* certPem, QByteArray* keyPem)
{
    PKeyPtr key(EVP_EC_gen("P-256"));
    X509Ptr cert(X509_new());
    if (!key || !cert)
        return false;
    // The value is zero-based, so 2 means an X.509 v3 certificate, the version that can carry
    // extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // The window runs from 24 hours before now to 24 hours after, 48 hours in all.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    if (!addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1") ||
        !addExtension(cert.get(), NID_subject_key_identifier, "hash"))
        return false;
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        return false;
    BioPtr certBio(BIO_new(BIO_s_mem()));
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_X509(certBio.get(), cert.get()) ||
        !PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
        return false;
    *certPem = bioBytes(certBio.get());
    *keyPem = bioBytes(keyBio.get());
    return true;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

HttpsTestServer::HttpsTestServer()
{
    QByteArray certPem, keyPem;
    if (!makeCertificate(&certPem, &keyPem))
        return;
    m_certificate = QSslCertificate(certPem, QSsl::Pem);
    // QSsl::Ec matches the P-256 key that makeCertificate made.
    m_key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(m_certificate);
    config.setPrivateKey(m_key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // no client certificates
    m_server.setSslConfiguration(config);
    // The loop drains every queued connection, as one signal may stand for several. Each
    // disconnected socket deletes itself, and the QPointer kept in m_open then turns null.
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* next = m_server.nextPendingConnection()) {
            auto* socket = qobject_cast<QSslSocket*>(next);
            m_open.append(socket);
            connect(socket, &QIODevice::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // Port 0 lets the system pick a free port, which baseUrl and port read back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

HttpsTestServer::~HttpsTestServer()
{
    // Sockets that already deleted themselves are null here and skipped; abort drops stalled
    // connections at once.
    for (const QPointer<QSslSocket>& socket : std::as_const(m_open))
        if (socket)
            socket->abort();
}

QUrl HttpsTestServer::baseUrl() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()));
}

void HttpsTestServer::serve(const QString& path, const Response& response)
{
    m_responses.insert(path, response);
}

void HttpsTestServer::serve(const QString& path, const QByteArray& body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    serve(path, response);
}

void HttpsTestServer::answer(QSslSocket* socket)
{
    // operator[] creates an empty buffer for a new socket, so a request head split over several
    // reads gathers until "\r\n\r\n" arrives.
    QByteArray& pending = m_pending[socket];
    pending += socket->readAll();
    const qsizetype end = pending.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // The request line ends at the first CRLF: "GET /a HTTP/1.1" splits into "GET", "/a" and
    // "HTTP/1.1". The buffer is dropped once the head is complete, so bytes after it are not kept.
    const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
    m_pending.remove(socket);
    if (requestLine.size() < 2)
        return socket->disconnectFromHost();
    const QByteArray method = requestLine[0];
    // Decoding lets "/a%20b" match a path served as "/a b"; a query string stays part of the path.
    const QString path = QUrl::fromPercentEncoding(requestLine[1]);
    requests.append(QString::fromLatin1(method) + QLatin1Char(' ') + path);

    const auto found = m_responses.constFind(path);
    Response response;
    if (found != m_responses.constEnd())
        response = *found;
    else
        response.status = 404;
    // Nothing is written, and the socket stays open until the client gives up or the destructor
    // aborts it.
    if (response.behaviour == Behaviour::NeverAnswer)
        return;

    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    // The length is that of the whole body even when less is sent: a 100-byte body with cutAfter
    // 40 announces 100 and sends 40.
    if (response.announceLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& [name, value] : std::as_const(response.headers))
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // HEAD gets the headers only, Content-Length included.
    if (method == "HEAD") {
        socket->disconnectFromHost();
        return;
    }
    switch (response.behaviour) {
    case Behaviour::Complete:
        socket->write(response.body);
        socket->disconnectFromHost();
        break;
    case Behaviour::StallAfter:
        socket->write(response.body.left(response.cutAfter));
        // The flush pushes the partial body out now, as no disconnect follows to do it.
        socket->flush();
        break;
    case Behaviour::CloseAfter:
        socket->write(response.body.left(response.cutAfter));
        socket->disconnectFromHost();
        break;
    case Behaviour::NeverAnswer:
        break;
    }
}
