#include "store/Database.h"

#include <cerrno>

#include <QSqlError>
#include <QSqlRecord>

#include "core/TerminationSignals.h"
#include "core/TextAid.h"

namespace
{

DatabaseError errorOf(const QSqlError& error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return DatabaseError(text.trimmed());
}

// Errors of the program's own bookkeeping rather than of the engine.
DatabaseError notConnectedError()
{
    return DatabaseError(Preloz("Dialogs", "DatabaseNotConnected"), QStringLiteral("EIBClientError"));
}

DatabaseError abandonedError()
{
    return DatabaseError(Preloz("Dialogs", "TransactionAbandoned"), QStringLiteral("EIBClientError"));
}

// Firebird 3 opens its shared files in a loop that repeats while errno says EINTR, also after a
// call that succeeded: an EINTR left over from a signal that interrupted the event loop (ending
// the program by SIGTERM) makes an attach or the last detach spin for ever. The engine is
// entered with errno cleared.
void clearStaleErrno()
{
    errno = 0;
}

} // namespace

Database::Database(const QString& connectionName) : m_name(connectionName) {}

Database::~Database()
{
    close();
}

void Database::open(const ConnectionParams& params)
{
    close();
    m_params = params;
    clearStaleErrno();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    db.setDatabaseName(params.databaseName);
    db.setUserName(params.user);
    db.setPassword(params.password);
    if (!db.open()) {
        const DatabaseError error = errorOf(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw error;
    }
    // The engine takes over the termination signals at the process's first attachment.
    TerminationSignals::reassert();
}

void Database::close()
{
    m_state = TransactionState::None;
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        // The engine refuses to detach while a transaction runs: what was not committed goes.
        db.rollback();
        clearStaleErrno();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Database::inTransaction() const
{
    return m_state == TransactionState::Running && isOpen();
}

void Database::abandonTransaction()
{
    if (m_state != TransactionState::Running)
        return;
    if (isOpen())
        handle().rollback();
    m_state = TransactionState::Abandoned;
}

void Database::commitRunningTransaction()
{
    if (m_state == TransactionState::Running && isOpen())
        commitTransaction();
    m_state = TransactionState::None;
}

void Database::commitTransaction()
{
    m_state = TransactionState::None;
    QSqlDatabase db = handle();
    if (!db.commit()) {
        const DatabaseError error = errorOf(db.lastError());
        db.rollback(); // the driver may keep the failed transaction; the next one must begin
        throw error;
    }
}

void Database::rollbackTransaction()
{
    if (m_state == TransactionState::Running && isOpen())
        handle().rollback();
    m_state = TransactionState::None;
}

void Database::checkUsable() const
{
    if (!isOpen())
        throw notConnectedError();
    if (m_state == TransactionState::Abandoned)
        throw abandonedError();
}

void Database::beginTransaction()
{
    checkUsable();
    QSqlDatabase db = handle();
    if (!db.transaction())
        throw errorOf(db.lastError());
    m_state = TransactionState::Running;
    ++m_transactionId;
}

Database& Database::main()
{
    // Never destroyed: at exit QtSql's connection registry is gone before function statics are
    // destroyed, and a destructor that closed through it would crash. Close it before quitting.
    static Database* instance = new Database(QStringLiteral("IBDatabase1"));
    return *instance;
}

Transaction::Transaction(Database& db) : m_db(db)
{
    m_db.checkUsable();
    m_owner = m_db.m_state == Database::TransactionState::None;
    if (m_owner)
        m_db.beginTransaction();
    m_id = m_db.m_transactionId;
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::checkRunning() const
{
    if (!m_db.isOpen())
        throw notConnectedError();
    if (m_done || !isCurrent() || m_db.m_state != Database::TransactionState::Running)
        throw abandonedError();
}

void Transaction::commit()
{
    checkRunning();
    m_done = true;
    if (m_owner)
        m_db.commitTransaction();
}

void Transaction::commitRetaining()
{
    checkRunning();
    if (!m_owner)
        return;
    commit();
    m_db.beginTransaction();
    // Still the same unit of work for the scopes that joined it.
    m_db.m_transactionId = m_id;
    m_done = false;
}

void Transaction::rollback()
{
    if (m_done || !isCurrent())
        return;
    m_done = true;
    if (m_owner)
        m_db.rollbackTransaction();
    else // whatever the outer work was, it cannot be committed half done
        m_db.abandonTransaction();
}

void throwIfFetchFailed(const QSqlQuery& query)
{
    // The driver ends the rows quietly when fetching one fails (a value the engine cannot
    // compute, a lost connection): only the error left on the query tells it from the last row.
    if (query.lastError().isValid())
        throw errorOf(query.lastError());
}

QSqlQuery Exec(Database& db, const QString& sql, const QVariantList& values)
{
    db.checkUsable();
    QSqlQuery query(db.handle());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw errorOf(query.lastError());
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw errorOf(query.lastError());
    return query;
}

QVariant Scalar(Database& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query = Exec(db, sql, values);
    if (query.next())
        return query.value(0);
    throwIfFetchFailed(query);
    return QVariant();
}

QList<QVariantMap> Rows(Database& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query = Exec(db, sql, values);
    QList<QVariantMap> rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toUpper(), query.value(i));
        rows.append(row);
    }
    throwIfFetchFailed(query);
    return rows;
}
