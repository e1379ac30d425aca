#pragma once

// Small databases for the store's tests, built from the SQL scripts of tests/fixtures/store, and
// the test server of the remote-database tests.

#include <functional>

#include <QFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "TestDatabase.h"
#include "TestSupport.h"
#include "store/Database.h"
#include "store/DatabaseCreation.h"
#include "store/LocalDatabase.h"

// The bytes of a file; empty when it cannot be read.
inline QByteArray FileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message of the DatabaseError that `call` throws; "no error" when it throws none.
inline QString DatabaseErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

inline QString StoreFixture(const QString& name)
{
    return sourceDir() + QStringLiteral("/tests/fixtures/store/") + name;
}

// Runs a script of statements that each end with ";" at the end of a line; "--" lines are
// comments. Each statement is committed on its own, as the program's own upgrades do.
inline void RunSqlScript(Database& db, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Fixture %s cannot be read", qPrintable(fileName));
    QString statement;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            statement = statement.trimmed();
            statement.chop(1);
            Transaction tx(db);
            Exec(db, statement);
            tx.commit();
            statement.clear();
        }
    }
}

// A new empty database file at `path` with the scripts run on it, left closed.
inline void BuildDatabase(const QString& path, const QStringList& scripts)
{
    Database db(QStringLiteral("fixture"));
    CreateDatabaseFile(db, ParamsFor(path), QStringLiteral("UTF8"));
    for (const QString& script : scripts)
        RunSqlScript(db, StoreFixture(script));
    db.close();
}

// Opens a file for a look at it from the test, on a connection of its own.
class Peek
{
public:
    explicit Peek(const QString& path) : m_db(QStringLiteral("peek")) { m_db.open(ParamsFor(path)); }
    explicit Peek(const ConnectionParams& params) : m_db(QStringLiteral("peek")) { m_db.open(params); }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return Scalar(m_db, sql, values); }
    QStringList column(const QString& sql)
    {
        QStringList out;
        QSqlQuery query = Exec(m_db, sql);
        while (query.next())
            out << query.value(0).toString().trimmed();
        return out;
    }
    Database& db() { return m_db; }

private:
    Database m_db;
};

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
