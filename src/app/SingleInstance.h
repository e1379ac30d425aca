#pragma once

#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running program per user. The first process listens on a local socket that only its
// user can reach; a later process connects, sends one fixed token and is told to end. The
// first process reacts only to that exact token (read with a bound), by asking its main window
// to come to the front.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The token a second process sends.
    static const QByteArray kToken;

    // `socketPath` is the full path of the socket; defaultSocketPath() for the program.
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user: "VozlogMutex-<uid>" in the user's private runtime folder.
    static QString defaultSocketPath();

    // True when this process is the first one and now listens. False when another process of
    // this user already runs: it has been sent the token, and this process should end.
    bool claim();

    bool listening() const;

signals:
    // Another start was attempted: bring the program to the front.
    void activationRequested();

private:
    bool notifyRunning();
    void acceptConnections();
    void readToken(QLocalSocket* socket);

    QString m_path;
    std::unique_ptr<QLocalServer> m_server;
};
