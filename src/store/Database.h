#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/Errors.h"

// A failed database operation: the engine's message and a class name for the error text.
class DatabaseError : public VozlogError
{
public:
    explicit DatabaseError(QString message, QString className = QStringLiteral("EIBInterBaseError"))
        : VozlogError(std::move(className), std::move(message))
    {
    }
};

// Where and as whom to attach. A local file ("/path/vozlog.fdb") is opened embedded; a server
// database is "host:/path" or "host/port:/path".
struct ConnectionParams {
    QString databaseName;
    QString user;
    QString password;
};

// One attachment through QtSql's QIBASE driver, with at most one explicit transaction at a time.
class Database
{
public:
    explicit Database(const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void open(const ConnectionParams& params);  // throws DatabaseError
    void close();
    bool isOpen() const;
    const ConnectionParams& params() const { return m_params; }
    QString connectionName() const { return m_name; }
    QSqlDatabase handle() const;

    // The program's own connection (IBDatabase1).
    static Database& main();

private:
    QString m_name;
    ConnectionParams m_params;
};

// An explicit transaction: commit() ends it; leaving the scope without commit rolls it back.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase& db);
    explicit Transaction(Database& db) : Transaction(db.handle()) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();           // throws DatabaseError
    void commitRetaining();  // commit, then begin again
    void rollback();
    bool active() const { return m_active; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
};

// Runs a statement with bound values ("?" placeholders, in order); throws DatabaseError.
QSqlQuery Exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant Scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// Reads every row first (so the caller may write while it walks them), column names upper-case.
QList<QVariantMap> Rows(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
