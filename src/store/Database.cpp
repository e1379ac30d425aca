#include "store/Database.h"

#include <QSqlError>
#include <QSqlRecord>

#include "core/TerminationSignals.h"

namespace
{

DatabaseError errorOf(const QSqlError& error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return DatabaseError(text.trimmed());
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
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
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

Database& Database::main()
{
    // Never destroyed: at exit QtSql's connection registry is gone before function statics are
    // destroyed, and a destructor that closed through it would crash. Close it before quitting.
    static Database* instance = new Database(QStringLiteral("IBDatabase1"));
    return *instance;
}

Transaction::Transaction(const QSqlDatabase& db) : m_db(db)
{
    if (!m_db.transaction())
        throw errorOf(m_db.lastError());
    m_active = true;
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_active)
        return;
    if (!m_db.commit())
        throw errorOf(m_db.lastError());
    m_active = false;
}

void Transaction::commitRetaining()
{
    commit();
    if (!m_db.transaction())
        throw errorOf(m_db.lastError());
    m_active = true;
}

void Transaction::rollback()
{
    if (m_active)
        m_db.rollback();
    m_active = false;
}

QSqlQuery Exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw errorOf(query.lastError());
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw errorOf(query.lastError());
    return query;
}

QVariant Scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query = Exec(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

QList<QVariantMap> Rows(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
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
    return rows;
}
