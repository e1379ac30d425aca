#include "app/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

const QByteArray SingleInstance::kToken = QByteArrayLiteral("VOZLOG-ACTIVATE\n");

namespace
{
constexpr int kConnectTimeoutMs = 1000;
constexpr int kReadTimeoutMs = 2000;
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_path(std::move(socketPath))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath()
{
    // The runtime folder is private to the user (XDG_RUNTIME_DIR, or Qt's own 0700 fallback).
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).absoluteFilePath(QStringLiteral("VozlogMutex-") + QString::number(::getuid()));
}

bool SingleInstance::listening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::notifyRunning()
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kToken);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

bool SingleInstance::claim()
{
    // Two starts at the same moment must not both take the socket over: the check and the
    // take-over happen under a lock beside the socket.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    lock.tryLock(5000);

    if (notifyRunning())
        return false;

    // Nobody answers: whatever socket file is there was left by a process that died.
    QLocalServer::removeServer(m_path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (!m_server->listen(m_path)) {
        m_server.reset();
        // Without the socket the program still runs; only the hand-over is lost.
        return !notifyRunning();
    }
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readToken(socket); });
        // A client that never sends the token is dropped after a while.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, &QLocalSocket::abort);
        timer->start(kReadTimeoutMs);
        if (socket->bytesAvailable() > 0)
            readToken(socket);
    }
}

void SingleInstance::readToken(QLocalSocket* socket)
{
    // Read no more than the token's length; anything else is not ours.
    QByteArray received = socket->property("vozlogReceived").toByteArray();
    received += socket->read(kToken.size() - received.size());
    socket->setProperty("vozlogReceived", received);
    if (received.size() < kToken.size() && kToken.startsWith(received))
        return;
    const bool ours = received == kToken;
    socket->abort();
    if (ours)
        emit activationRequested();
}
