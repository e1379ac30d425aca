#pragma once

// Small databases for the store's tests, built from the SQL scripts of tests/fixtures/store, and
// the test server of the remote-database tests (TestServer.h).

#include <functional>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/DatabaseCreation.h"
#include "store/LocalDatabase.h"

// Openings of the program's connection as the program opens it (OpenConnection): what the last
// one came to, and everything the user would have been told, in order.
struct Openings {
    ConnectOutcome outcome = ConnectOutcome::Failed;
    StoreNotices notices;
    // True when the database is open.
    bool open(UpgradeBackup backup = UpgradeBackup::Make)
    {
        const ConnectResult result = OpenConnection(backup);
        outcome = result.outcome;
        notices += result.notices;
        return result.opened();
    }
};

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

// A new database on the test server with one vehicle ("Remote car"), and the program's settings
// in `ini` pointing at it as the remote database, with `password` enciphered. Its location goes
// into `created` as soon as it exists, for the test to drop. Returns the location; empty when the
// server refuses (the reason in a warning), so one test fails instead of the program.
inline QString CreateOnServer(const TestServer& server, Ini& ini, bool withPort, const QString& password,
                              QStringList& created)
{
    const QString name = QStringLiteral("vozlog-test-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString location = server.location(name, withPort);
    try {
        MakeRemoteCarDatabase(server, name);
        created << location;
    } catch (const VozlogError& e) {
        qWarning("The test database cannot be made on the server: %s", qPrintable(e.message()));
        return {};
    }
    ini.WriteString("pripojeni", "RemDBLocation", location);
    ini.WriteString("pripojeni", "RemDBUser", server.user);
    ini.WriteString("pripojeni", "RemDBPwd", Encrypt(password));
    return location;
}

// Drops the databases on the test server and removes the files that `created` names (".fbk"
// files are local), then empties it.
inline void DropCreatedOnServer(const TestServer& server, QStringList& created)
{
    for (const QString& location : std::as_const(created)) {
        if (location.endsWith(QLatin1String(".fbk"))) {
            QFile::remove(location);
            continue;
        }
        try {
            DropDatabase(ConnectionParams{location, server.user, server.password});
        } catch (const DatabaseError& e) {
            qWarning("%s stays on the server: %s", qPrintable(location), qPrintable(e.message()));
        }
    }
    created.clear();
}
