#pragma once

#include <memory>

#include <QString>
#include <QThread>

class QTcpServer;

// A TCP forwarder on loopback between the program and a server, on a thread of its own (the
// Firebird client blocks the thread that calls it, so a forwarder on that thread would never
// pass its bytes). cut() stops it as a stopped server would: every connection through it drops
// and new ones are refused; restore() makes it listen again on the same port. freeze() stops it
// as a server that no longer runs (stopped with SIGSTOP): the connections stay, nothing passes.
class TcpProxy
{
public:
    TcpProxy(const QString& targetHost, quint16 targetPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    // The loopback port it listens on; 0 when it could not listen.
    quint16 port() const { return m_port; }
    void cut();
    void freeze();
    // False when the port could not be listened on again.
    bool restore();

private:
    class Worker;
    QThread m_thread;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
};
