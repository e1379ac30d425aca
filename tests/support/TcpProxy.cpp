/*
 * Forwards TCP connections from a loopback port to a target host. All sockets live on a Worker
 * object moved to the proxy's own thread. Each public method hands its work to the worker with a
 * blocking queued call, so it returns only after the worker has done it, and m_port is set before
 * the constructor returns. Each accepted client gets its own upstream socket, and the pair is kept
 * so cut() can abort both. freeze() only keeps the forwarding lambdas from reading, so the
 * connections stay open.
 */
#include "TcpProxy.h"

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class TcpProxy::Worker : public QObject
{
public:
    Worker(QString host, quint16 port) : m_host(std::move(host)), m_targetPort(port) {}

    quint16 listen(quint16 port)
    {
        // The server is made once and reused, so restore() listens again through the same object
        // and its connection to accept().
        if (!m_server) {
            m_server = new QTcpServer(this);
            connect(m_server, &QTcpServer::newConnection, this, &Worker::accept);
        }
        // Port 0 lets the system choose a free port; a failed listen gives 0.
        if (!m_server->listen(QHostAddress::LocalHost, port))
            return 0;
        return m_server->serverPort();
    }

    void cut()
    {
        // Closing refuses new connections but keeps the server object for restore().
        if (m_server)
            m_server->close();
        for (const Pair& pair : std::as_const(m_pairs)) {
            for (QTcpSocket* socket : {pair.client.data(), pair.upstream.data()})
                if (socket) {
                    socket->abort();
                    // QPointer yields null for a socket already deleted, which is skipped; abort()
                    // drops the connection without flushing.
                    socket->deleteLater();
                }
        }
        m_pairs.clear();
    }

    // Nothing here clears the flag, so it stays set through cut() and restore().
    void freeze() { m_frozen = true; }

private:
    struct Pair {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> upstream;
    };

    void accept()
    {
        // Takes every pending connection at each signal, not only one.
        while (QTcpSocket* client = m_server->nextPendingConnection()) {
            // Reparented so the socket is deleted with the worker rather than with the server.
            client->setParent(this);
            auto* upstream = new QTcpSocket(this);
            m_pairs.append(Pair{client, upstream});
            // What the client sends before the server's side is connected waits in the client's
            // read buffer and goes on once it is.
            const auto toServer = [this, client, upstream] {
                if (!m_frozen && upstream->state() == QAbstractSocket::ConnectedState)
                    upstream->write(client->readAll());
            };
            // The same lambda also runs on upstream's connected signal, which flushes what the
            // client sent early.
            connect(client, &QTcpSocket::readyRead, upstream, toServer);
            connect(upstream, &QTcpSocket::connected, client, toServer);
            connect(upstream, &QTcpSocket::readyRead, client, [this, client, upstream] {
                if (!m_frozen)
                    client->write(upstream->readAll());
            });
            // One side ending ends the other after what it still has to pass on.
            connect(client, &QTcpSocket::disconnected, upstream,
                    [upstream] { upstream->disconnectFromHost(); });
            connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            // A failed connect to the target also ends the client, so the program sees the
            // connection drop.
            connect(upstream, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
            // The connect runs asynchronously; the pair stays in m_pairs until cut().
            upstream->connectToHost(m_host, m_targetPort);
        }
    }

    QString m_host;
    quint16 m_targetPort;
    QTcpServer* m_server = nullptr;
    QList<Pair> m_pairs;
    bool m_frozen = false;
};

TcpProxy::TcpProxy(const QString& targetHost, quint16 targetPort)
{
    m_worker = new Worker(targetHost, targetPort);
    m_worker->moveToThread(&m_thread);
    // The worker is deleted on its own thread once the thread's event loop ends after quit().
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    // m_port is written on the worker thread but read only after this blocking call has returned.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(0); }, Qt::BlockingQueuedConnection);
}

TcpProxy::~TcpProxy()
{
    // Aborts the sockets while the worker's event loop still runs, before quit() ends it.
    cut();
    m_thread.quit();
    m_thread.wait();
}

void TcpProxy::cut()
{
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->cut(); }, Qt::BlockingQueuedConnection);
}

void TcpProxy::freeze()
{
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->freeze(); }, Qt::BlockingQueuedConnection);
}

bool TcpProxy::restore()
{
    bool listening = false;
    QMetaObject::invokeMethod(
        m_worker, [this, &listening] { listening = m_worker->listen(m_port) == m_port; },
        Qt::BlockingQueuedConnection);
    return listening;
}
