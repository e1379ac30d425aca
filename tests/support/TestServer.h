#pragma once

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QTcpSocket>
#include <QTest>
#include <QUuid>

#include "TcpProxy.h"
#include "TestDatabase.h"

#include "core/CryptAid.h"
#include "core/Ini.h"
#include "store/Database.h"
#include "store/DatabaseCreation.h"

// The Firebird server of the remote tests, the instance of tools/fbserver-for-tests.sh: from the
// state file that the script writes (VOZLOG_TEST_FB_STATE, default
// /var/lib/vozlog-fbtest/server.env) or from the environment (VOZLOG_TEST_FB_HOST, _PORT, _USER,
// _PASSWORD, _DIR, _CLIENT_CONF), which wins.
struct TestServer {
    QString host;
    QString port;
    QString user;
    QString password;
    QString folder;       // where the server may create the tests' databases
    QString clientConfig; // a Firebird client configuration whose default port is the server's
    QString missing;      // why there is no server; empty when there is one

    // "host:/folder/name" or "host/port:/folder/name".
    QString location(const QString& name, bool withPort = false) const
    {
        return host + (withPort ? QLatin1Char('/') + port : QString()) + QLatin1Char(':') + folder +
               QLatin1Char('/') + name;
    }

    // The instance does not listen on Firebird's default port: a location without a port reaches
    // it only through a client configuration that names its port. Firebird reads that
    // configuration once, so this comes before the process's first connection.
    void useClientConfig() const
    {
        if (!clientConfig.isEmpty())
            qputenv("FIREBIRD", QFile::encodeName(clientConfig));
    }
};

// Whether anything listens on the server's port (a state file can outlive its server).
inline bool ServerAnswers(const QString& host, quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    return socket.waitForConnected(3000);
}

inline TestServer FindTestServer()
{
    QMap<QString, QString> values;
    const QString stateFile =
        qEnvironmentVariable("VOZLOG_TEST_FB_STATE", QStringLiteral("/var/lib/vozlog-fbtest/server.env"));
    QFile file(stateFile);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* key : {"VOZLOG_TEST_FB_HOST", "VOZLOG_TEST_FB_PORT", "VOZLOG_TEST_FB_USER",
                            "VOZLOG_TEST_FB_PASSWORD", "VOZLOG_TEST_FB_DIR", "VOZLOG_TEST_FB_CLIENT_CONF"})
        if (env.contains(QLatin1String(key)))
            values.insert(QLatin1String(key), env.value(QLatin1String(key)));

    TestServer server;
    server.host = values.value(QStringLiteral("VOZLOG_TEST_FB_HOST"));
    server.port = values.value(QStringLiteral("VOZLOG_TEST_FB_PORT"), QStringLiteral("3050"));
    server.user = values.value(QStringLiteral("VOZLOG_TEST_FB_USER"));
    server.password = values.value(QStringLiteral("VOZLOG_TEST_FB_PASSWORD"));
    server.folder = values.value(QStringLiteral("VOZLOG_TEST_FB_DIR"));
    server.clientConfig = values.value(QStringLiteral("VOZLOG_TEST_FB_CLIENT_CONF"));
    if (server.host.isEmpty() || server.user.isEmpty() || server.folder.isEmpty())
        server.missing =
            QStringLiteral("no test server is set up (%1 cannot be read and VOZLOG_TEST_FB_* are not "
                           "set; run tools/fbserver-for-tests.sh as root)")
                .arg(stateFile);
    else if (!ServerAnswers(server.host, server.port.toUShort()))
        server.missing =
            QStringLiteral("the test server %1/%2 does not answer (run tools/fbserver-for-tests.sh "
                           "as root to start it)")
                .arg(server.host, server.port);
    return server;
}

// Skips the test program without the test server, saying why (in initTestCase()).
#define SKIP_WITHOUT_TEST_SERVER(server)                                                                     \
    do {                                                                                                     \
        (server) = FindTestServer();                                                                         \
        if (!(server).missing.isEmpty())                                                                     \
            QSKIP(qPrintable(QStringLiteral("Remote-database tests skipped: ") + (server).missing));         \
    } while (false)

// Gives a file put into the server's folder to the server's account, as the files the server
// makes are (its group, readable and writable by it, when this process may not give the file
// away); false when neither can be done.
inline bool GiveToServer(const QString& path, const QString& folder)
{
    const QFileInfo owner(folder);
    const QByteArray file = QFile::encodeName(path);
    if (::chown(file.constData(), owner.ownerId(), owner.groupId()) == 0)
        return true;
    return ::chown(file.constData(), uid_t(-1), owner.groupId()) == 0 &&
           QFile::setPermissions(path,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

// A new database of the program, `name` in the test server's folder, with one vehicle ("Remote
// car"), made by the test user. The server takes seconds to make one, as it writes every statement
// of the creation through to its disk; where this process may write into its folder (as root or a
// member of the server's group) it is a copy of one that the embedded engine made once per CTest
// run as the test user, given to the server's account. Throws the server's refusal.
inline void MakeRemoteCarDatabase(const TestServer& server, const QString& name)
{
    const QString path = server.folder + QLatin1Char('/') + name;
    if (QFileInfo(server.folder).isWritable()) {
        InstallDatabase(QStringLiteral("remote-car-") + server.user, path, [&server](const QString& file) {
            Database db(QStringLiteral("fixture"));
            CreateDatabase(db, ConnectionParams{file, server.user, QString()}, QStringLiteral("UTF8"));
            Transaction tx(db);
            Exec(db,
                 QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'Remote car')"));
            tx.commit();
            db.close();
        });
        if (GiveToServer(path, server.folder))
            return;
        QFile::remove(path);
    }
    const ConnectionParams params{server.location(name, true), server.user, server.password};
    Database db(QStringLiteral("fixture"));
    CreateDatabase(db, params, QStringLiteral("UTF8"));
    try {
        Transaction tx(db);
        Exec(db, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'Remote car')"));
        tx.commit();
    } catch (const VozlogError&) {
        db.close();
        try {
            DropDatabase(params);
        } catch (const DatabaseError&) {
        }
        throw;
    }
}

// A new database on the test server, made by the program's own creation code with one vehicle
// ("Remote car") and dropped at the end, which the program reaches through a forwarder of the
// test's own: proxy() cuts it and restores it as if the server stopped and started again.
class ForwardedServerDatabase
{
public:
    explicit ForwardedServerDatabase(const TestServer& server)
        : m_server(server),
          m_name(QStringLiteral("vozlog-test-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128))),
          m_proxy(server.host, server.port.toUShort())
    {
        if (m_proxy.port() == 0)
            m_failure = QStringLiteral("the forwarder cannot listen on loopback");
        try {
            MakeRemoteCarDatabase(server, m_name);
            m_made = true;
        } catch (const VozlogError& e) {
            m_failure = e.message();
        }
    }
    ~ForwardedServerDatabase()
    {
        if (!m_made)
            return;
        try {
            DropDatabase(params());
        } catch (const DatabaseError& e) {
            qWarning("%s stays on the server: %s", qPrintable(m_name), qPrintable(e.message()));
        }
    }
    ForwardedServerDatabase(const ForwardedServerDatabase&) = delete;
    ForwardedServerDatabase& operator=(const ForwardedServerDatabase&) = delete;

    // Why it cannot be used; empty when it can.
    QString failure() const { return m_failure; }
    TcpProxy& proxy() { return m_proxy; }
    // Straight to the server, for a look from the test.
    ConnectionParams params() const
    {
        return ConnectionParams{m_server.location(m_name, true), m_server.user, m_server.password};
    }
    // Points the program's server settings ([pripojeni] RemDB*) at it, through the forwarder.
    void useIn(Ini& settings) const
    {
        settings.WriteString(
            QStringLiteral("pripojeni"), QStringLiteral("RemDBLocation"),
            QStringLiteral("127.0.0.1/%1:%2/%3").arg(m_proxy.port()).arg(m_server.folder, m_name));
        settings.WriteString(QStringLiteral("pripojeni"), QStringLiteral("RemDBUser"), m_server.user);
        settings.WriteString(QStringLiteral("pripojeni"), QStringLiteral("RemDBPwd"),
                             Encrypt(m_server.password));
    }

private:
    const TestServer m_server;
    const QString m_name;
    TcpProxy m_proxy;
    QString m_failure;
    bool m_made = false;
};

// A database of the program on the test server that another user made: built by the program's
// creation code as `owner` in a local file (a copy of one built once per CTest run), then put into
// the server's folder for the server's own account. The test user may attach to it but, granted
// nothing, not read it. Putting it there needs write access to that folder (root, or a member of
// the server's group); failure() says when there is none. The file is removed at the end.
class ServerDatabaseOfAnotherUser
{
public:
    ServerDatabaseOfAnotherUser(const TestServer& server, const QString& localCopy, const QString& owner)
        : m_name(QStringLiteral("vozlog-other-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128))),
          m_path(server.folder + QLatin1Char('/') + m_name), m_location(server.location(m_name, true))
    {
        try {
            InstallDatabaseOf(owner, localCopy);
        } catch (const VozlogError& e) {
            m_failure = e.message();
            return;
        }
        if (!QFile::copy(localCopy, m_path)) {
            m_failure =
                QStringLiteral("%1 cannot be written (needs root or the server's group)").arg(server.folder);
            return;
        }
        m_placed = true;
        // The server's account owns the folder; the file becomes its own like the ones it creates.
        const QFileInfo folder(server.folder);
        if (::chown(QFile::encodeName(m_path).constData(), folder.ownerId(), folder.groupId()) != 0)
            m_failure = QStringLiteral("%1 cannot be given to the server's account").arg(m_path);
    }
    ~ServerDatabaseOfAnotherUser()
    {
        if (m_placed)
            QFile::remove(m_path);
    }
    ServerDatabaseOfAnotherUser(const ServerDatabaseOfAnotherUser&) = delete;
    ServerDatabaseOfAnotherUser& operator=(const ServerDatabaseOfAnotherUser&) = delete;

    QString failure() const { return m_failure; }
    // "host/port:/folder/name", as the program's settings name it.
    QString location() const { return m_location; }

private:
    const QString m_name;
    const QString m_path;
    const QString m_location;
    QString m_failure;
    bool m_placed = false;
};
