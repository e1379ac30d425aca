#include "store/Database.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include <ibase.h>

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

#include "core/LongOperation.h"
#include "core/TerminationSignals.h"
#include "core/TextAid.h"
#include "store/FirebirdStatus.h"
#include "store/RecordNames.h"

namespace
{

// The engine's codes for an attachment that is gone: the network failed, or the server ended
// the connection or went down. Once the client has seen the network fail it drops the
// attachment, and from then on it reports the handle as invalid.
constexpr ISC_STATUS kBrokenAttachment[] = {
    isc_network_error, isc_net_read_err, isc_net_write_err,       isc_lost_db_connection, isc_conn_lost,
    isc_att_shutdown,  isc_shutdown,     isc_net_server_shutdown, isc_bad_db_handle,
};

bool reportsBrokenAttachment(const ISC_STATUS* status)
{
    // Entries up to isc_arg_end: a kind and its value; a counted string has a length and a pointer.
    for (const ISC_STATUS* entry = status; *entry != isc_arg_end; entry += 2) {
        if (entry[0] == isc_arg_gds && std::find(std::begin(kBrokenAttachment), std::end(kBrokenAttachment),
                                                 entry[1]) != std::end(kBrokenAttachment))
            return true;
        if (entry[0] == isc_arg_cstring)
            ++entry;
    }
    return false;
}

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

// The bound on lock waits that tests set (see Database::setLockTimeoutForTesting).
std::atomic<int> g_lockTimeoutForTesting{0};

// Firebird 3 opens its shared files in a loop that repeats while errno says EINTR, also after a
// call that succeeded: an EINTR left over from a signal that interrupted the event loop (ending
// the program by SIGTERM) makes an attach or the last detach spin for ever. The engine is
// entered with errno cleared.
void clearStaleErrno()
{
    errno = 0;
}

// The engine's attachment behind the driver's handle; none when the driver holds no attachment.
isc_db_handle attachmentOf(const QVariant& native)
{
    if (native.metaType() != QMetaType::fromType<isc_db_handle>())
        return 0;
    return *static_cast<const isc_db_handle*>(native.constData());
}

// fb_cancel_operation with `option` on the attachment behind the driver's handle; whether the
// engine took it (it refuses to raise a cancel while no call runs on the attachment).
bool cancelOperation(const QVariant& native, ISC_USHORT option)
{
    isc_db_handle attachment = attachmentOf(native);
    if (!attachment)
        return false;
    ISC_STATUS_ARRAY status{};
    fb_cancel_operation(status, &attachment, option);
    return !FirebirdCallFailed(status);
}

// The attachment of the long work that runs on this thread (see Database::useOnThisThread).
thread_local Database* t_threadDatabase = nullptr;

// A statement that only reads: no commit of its transaction stores anything because of it.
bool readsOnly(const QString& sql)
{
    static const QRegularExpression reading(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return reading.match(sql).hasMatch();
}

// The record a writing statement waited for, as far as its text tells: the table, and the id when
// the statement names its row by the id (the last value bound).
struct WaitedRecord {
    QString table;
    std::optional<qint64> id;
};

WaitedRecord recordOf(const QString& sql, const QVariantList& values)
{
    static const QRegularExpression table(
        QStringLiteral("^\\s*(?:UPDATE\\s+OR\\s+INSERT\\s+INTO|UPDATE|DELETE\\s+FROM|INSERT\\s+INTO|MERGE\\s+"
                       "INTO)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression byId(QStringLiteral("\\bWHERE\\s+id\\s*=\\s*\\?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch name = table.match(sql);
    if (!name.hasMatch())
        return {};
    WaitedRecord record{name.captured(1).toLower(), std::nullopt};
    bool ok = false;
    const qint64 id = values.isEmpty() ? 0 : values.last().toLongLong(&ok);
    if (byId.match(sql).hasMatch() && ok)
        record.id = id;
    return record;
}

} // namespace

DatabaseError DatabaseError::lostConnection()
{
    DatabaseError error(Preloz("Dialogs", "DatabaseConnectionLost"), QStringLiteral("EIBClientError"));
    error.setConnectionLost();
    return error;
}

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
    {
        const std::lock_guard lock(m_cancelMutex);
        m_nativeHandle = db.driver()->handle();
        m_cancelRaised = false;
    }
    // The engine takes over the termination signals at the process's first attachment.
    TerminationSignals::reassert();
}

void Database::close()
{
    // Only once no other attachment of the program holds the file (see ClosingAfterHandOver and
    // setKeptAttachmentCloser).
    if (this == &programConnection()) {
        closeKeptAttachment();
        waitForClosingAttachments();
    }
    m_lost = false;
    m_state = TransactionState::None;
    m_engineTransaction = false;
    {
        // No cancel reaches the attachment from now on; one still pending in the engine is dropped,
        // so that it cannot break off the rollback below.
        const std::lock_guard lock(m_cancelMutex);
        if (m_cancelRaised)
            cancelOperation(m_nativeHandle, fb_cancel_disable);
        m_nativeHandle = QVariant();
    }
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
    return m_lost || (QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen());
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
        endDriverTransaction(false);
    m_state = TransactionState::Abandoned;
}

void Database::commitTransaction()
{
    // Long work's own attachment commits only while its work is not to stop: a stop that came at any
    // moment before stores nothing. One that comes while the commit runs waits for its end.
    const bool gated = t_threadDatabase == this;
    // Once the program has been told to end by a signal, nothing it wrote is committed: a change
    // that was held up until then (a statement that waited for a record on a server) is rolled
    // back. A transaction that only read ends as it would.
    if (m_wrote && TerminationSignals::received()) {
        rollbackTransaction();
        if (gated)
            throw LongOperation::Cancelled();
        throw DatabaseError(Preloz("Dialogs", "WorkStoppedNothingChanged"), QStringLiteral("EIBClientError"));
    }
    if (gated) {
        try {
            LongOperation::beginCommit();
        } catch (const LongOperation::Cancelled&) {
            rollbackTransaction();
            throw;
        }
    }
    m_state = TransactionState::None;
    const bool committed = endDriverTransaction(true);
    if (gated)
        LongOperation::endCommit(committed && m_wrote);
    if (!committed) {
        const QSqlError error = handle().lastError();
        endDriverTransaction(false); // the driver may keep the failed transaction; the next one must begin
        throw failure(error);
    }
}

void Database::rollbackTransaction()
{
    if (m_state == TransactionState::Running && isOpen())
        endDriverTransaction(false);
    m_state = TransactionState::None;
}

bool Database::endingWithCancelHeld(const std::function<bool()>& end)
{
    QVariant native;
    bool raised = false;
    {
        const std::lock_guard lock(m_cancelMutex);
        native = std::exchange(m_nativeHandle, QVariant());
        raised = m_cancelRaised;
        // A cancel raised as the last statement ended may still be pending in the engine.
        if (raised)
            cancelOperation(native, fb_cancel_disable);
    }
    const bool ended = end();
    {
        const std::lock_guard lock(m_cancelMutex);
        if (raised)
            cancelOperation(native, fb_cancel_enable);
        m_nativeHandle = native;
    }
    return ended;
}

bool Database::endDriverTransaction(bool commit)
{
    return endingWithCancelHeld([this, commit] {
        QSqlDatabase db = handle();
        return commit ? db.commit() : db.rollback();
    });
}

static_assert(std::is_same_v<isc_tr_handle, unsigned> && std::is_same_v<ISC_STATUS, intptr_t>);

bool Database::endEngineTransaction(unsigned* transaction, bool commit, intptr_t* status)
{
    return endingWithCancelHeld([transaction, commit, status] {
        if (commit)
            isc_commit_transaction(status, transaction);
        else
            isc_rollback_transaction(status, transaction);
        return !FirebirdCallFailed(status);
    });
}

unsigned Database::attachmentHandle() const
{
    return QSqlDatabase::contains(m_name) ? attachmentOf(handle().driver()->handle()) : 0;
}

bool Database::longWorkAttachment() const
{
    return t_threadDatabase == this;
}

void Database::cancelRunningStatement()
{
    const std::lock_guard lock(m_cancelMutex);
    if (cancelOperation(m_nativeHandle, fb_cancel_raise))
        m_cancelRaised = true;
}

void Database::setBoundedLockWaits(bool bounded)
{
    const std::lock_guard lock(m_cancelMutex);
    m_boundedWaits = bounded;
}

void Database::breakOffOverdueStatement()
{
    const std::lock_guard lock(m_cancelMutex);
    if (!m_boundedWaits || !m_statementBounded || m_lockTimerFired ||
        m_statementSince.time_since_epoch().count() == 0)
        return;
    if (std::chrono::steady_clock::now() - m_statementSince < lockTimeout())
        return;
    if (cancelOperation(m_nativeHandle, fb_cancel_raise)) {
        m_cancelRaised = true;
        m_lockTimerFired = true;
    }
}

struct Database::LockWaitWatch::Watcher {
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

Database::LockWaitWatch::LockWaitWatch(Database& db) : m_db(db), m_watcher(std::make_unique<Watcher>())
{
    {
        const std::lock_guard lock(db.m_cancelMutex);
        m_boundedBefore = db.m_boundedWaits;
        db.m_boundedWaits = true;
    }
    Watcher& watcher = *m_watcher;
    watcher.thread = std::thread([&watcher, &db] {
        constexpr auto kLook = std::chrono::milliseconds(100);
        std::unique_lock lock(watcher.mutex);
        while (!watcher.wake.wait_for(lock, kLook, [&watcher] { return watcher.done; }))
            db.breakOffOverdueStatement();
    });
}

Database::LockWaitWatch::~LockWaitWatch()
{
    {
        const std::lock_guard lock(m_watcher->mutex);
        m_watcher->done = true;
    }
    m_watcher->wake.notify_all();
    m_watcher->thread.join();
    m_db.setBoundedLockWaits(m_boundedBefore);
}

void Database::setLockTimeoutForTesting(int milliseconds)
{
    g_lockTimeoutForTesting = milliseconds;
}

std::chrono::milliseconds Database::lockTimeout()
{
    const int forTesting = g_lockTimeoutForTesting;
    return forTesting > 0 ? std::chrono::milliseconds(forTesting) : std::chrono::seconds(kLockTimeoutSeconds);
}

bool Database::statementRunning()
{
    const std::lock_guard lock(m_cancelMutex);
    return m_statementSince.time_since_epoch().count() != 0;
}

void Database::statementBegins(bool bounded)
{
    const std::lock_guard lock(m_cancelMutex);
    m_statementSince = std::chrono::steady_clock::now();
    m_statementBounded = bounded;
    m_lockTimerFired = false;
}

bool Database::statementEnds(bool succeeded)
{
    const std::lock_guard lock(m_cancelMutex);
    m_statementSince = {};
    const bool fired = std::exchange(m_lockTimerFired, false);
    if (fired && succeeded) {
        // The statement ended before the engine saw the cancel: it must not break off the next call.
        cancelOperation(m_nativeHandle, fb_cancel_disable);
        cancelOperation(m_nativeHandle, fb_cancel_enable);
    }
    return fired;
}

int Database::recordWaitsOfTransaction()
{
    // The engine counts every wait for a record that another transaction holds, before it waits.
    QSqlQuery query(handle());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT r.mon$record_waits FROM mon$transactions t "
                                   "JOIN mon$record_stats r ON r.mon$stat_id = t.mon$stat_id "
                                   "WHERE t.mon$transaction_id = CURRENT_TRANSACTION")) ||
        !query.next())
        return 0;
    return query.value(0).toInt();
}

void Database::run(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    const bool writes = !readsOnly(sql);
    if (writes && m_state == TransactionState::Running)
        m_wrote = true;
    statementBegins(writes);
    bool ran = query.exec();
    if (statementEnds(ran) && !ran && !LongOperation::stopRequested()) {
        // Broken off by the bound on lock waits: a conflict when it waited for a record, else only a
        // slow statement, which runs again to its end without the bound.
        if (recordWaitsOfTransaction() > 0) {
            // Named as the user knows it, read as it was before the other user's change.
            const WaitedRecord waited = recordOf(sql, values);
            throw DatabaseError(FillPlaceholders(Preloz("Dialogs", "RecordLockedByOther"),
                                                 {NameOfRecord(handle(), waited.table, waited.id),
                                                  QString::number(lockTimeout().count() / 1000.0)}),
                                QStringLiteral("EIBInterBaseError"));
        }
        statementBegins(false);
        ran = query.exec();
        statementEnds(ran);
    }
    if (!ran)
        throw failure(query.lastError());
    throwIfStopped();
}

void Database::throwIfStopped() const
{
    // Long work that is to stop goes no further than the call it made: the window may have gone on
    // without it, and nothing of what the call gave may reach the work's caller.
    if (t_threadDatabase == this && LongOperation::stopRequested())
        throw LongOperation::Cancelled();
}

bool Database::cancelledForStop()
{
    const std::lock_guard lock(m_cancelMutex);
    return m_cancelRaised && LongOperation::stopRequested();
}

void Database::checkUsable()
{
    if (!isOpen())
        throw notConnectedError();
    if (m_engineTransaction) // its statements run through it (EngineTransaction)
        throw DatabaseError(
            QStringLiteral("A transaction of the engine's client library runs on %1.").arg(m_name),
            QStringLiteral("EIBClientError"));
    if (m_lost && m_state != TransactionState::None) // the scopes of the dropped transaction
        throw DatabaseError::lostConnection();
    if (m_state == TransactionState::Abandoned)
        throw abandonedError();
    if (m_lost)
        attachAgain();
}

DatabaseError Database::failure(const QSqlError& error)
{
    if (cancelledForStop())
        throw LongOperation::Cancelled();
    if (m_lost)
        return DatabaseError::lostConnection();
    if (!attachmentBroken())
        return errorOf(error);
    m_lost = true;
    // The server has dropped the transaction with the connection: its scopes cannot go on.
    if (m_state == TransactionState::Running)
        m_state = TransactionState::Abandoned;
    return DatabaseError::lostConnection();
}

namespace
{
// Pings the engine on the attachment of the connection `name`, its answer in `status`; false when
// there is no attachment to ping.
bool pingAttachment(const QString& name, ISC_STATUS* status)
{
    if (!QSqlDatabase::contains(name))
        return false;
    isc_db_handle attachment = attachmentOf(QSqlDatabase::database(name, false).driver()->handle());
    if (!attachment)
        return false;
    fb_ping(status, &attachment);
    return true;
}
} // namespace

bool Database::stillAttached() const
{
    ISC_STATUS_ARRAY status{};
    return !m_lost && pingAttachment(m_name, status) && !FirebirdCallFailed(status);
}

bool Database::attachmentBroken() const
{
    ISC_STATUS_ARRAY status{};
    return pingAttachment(m_name, status) && FirebirdCallFailed(status) && reportsBrokenAttachment(status);
}

void Database::attachAgain()
{
    const ConnectionParams params = m_params;
    try {
        // Closing first: the rollback and the detach of the dead attachment fail at once, and
        // nothing is committed.
        open(params);
    } catch (const DatabaseError&) {
        m_lost = true;
        throw DatabaseError::lostConnection();
    }
}

void Database::beginTransaction()
{
    checkUsable();
    if (!handle().transaction()) {
        const DatabaseError error = failure(handle().lastError());
        if (!error.connectionLost())
            throw error;
        // Nothing was done in this transaction yet: it begins on a new attachment as soon as
        // the server answers again.
        attachAgain();
        if (!handle().transaction())
            throw failure(handle().lastError());
    }
    m_state = TransactionState::Running;
    m_wrote = false;
    ++m_transactionId;
}

void Database::useOnThisThread(Database* db)
{
    t_threadDatabase = db;
}

Database& Database::main()
{
    if (t_threadDatabase)
        return *t_threadDatabase;
    return programConnection();
}

Database& Database::programConnection()
{
    // Never destroyed: at exit QtSql's connection registry is gone before function statics are
    // destroyed, and a destructor that closed through it would crash. Close it before quitting.
    static Database* instance = new Database(QStringLiteral("IBDatabase1"));
    return *instance;
}

namespace
{
std::mutex g_closingMutex;
std::condition_variable g_closingEnded;
int g_closing = 0;
bool g_waitForClosing = true;
} // namespace

Database::ClosingAfterHandOver::ClosingAfterHandOver()
{
    const std::lock_guard lock(g_closingMutex);
    ++g_closing;
}

Database::ClosingAfterHandOver::~ClosingAfterHandOver()
{
    {
        const std::lock_guard lock(g_closingMutex);
        --g_closing;
    }
    g_closingEnded.notify_all();
}

namespace
{
std::function<void()> g_closeKeptAttachment;
} // namespace

void Database::setKeptAttachmentCloser(std::function<void()> closeKept)
{
    g_closeKeptAttachment = std::move(closeKept);
}

void Database::closeKeptAttachment()
{
    if (g_closeKeptAttachment)
        g_closeKeptAttachment();
}

void Database::stopWaitingForClosingAttachments()
{
    {
        const std::lock_guard lock(g_closingMutex);
        g_waitForClosing = false;
    }
    g_closingEnded.notify_all();
}

void Database::waitForClosingAttachments()
{
    std::unique_lock lock(g_closingMutex);
    g_closingEnded.wait(lock, [] { return g_closing == 0 || !g_waitForClosing; });
}

Transaction::Transaction(Database& db) : m_db(db), m_exceptionsAtStart(std::uncaught_exceptions())
{
    m_db.checkUsable();
    m_owner = m_db.m_state == Database::TransactionState::None;
    if (m_owner)
        m_db.beginTransaction();
    m_id = m_db.m_transactionId;
}

Transaction::~Transaction()
{
    // A joined scope that returns without committing has only read or refused: the owner's
    // transaction goes on. One left by an exception may have written half of its part.
    if (m_owner || std::uncaught_exceptions() > m_exceptionsAtStart)
        rollback();
}

void Transaction::checkRunning() const
{
    if (!m_db.isOpen())
        throw notConnectedError();
    if (m_db.connectionLost())
        throw DatabaseError::lostConnection();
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

void throwIfFetchFailed(Database& db, const QSqlQuery& query)
{
    // The driver ends the rows quietly when fetching one fails (a value the engine cannot
    // compute, a lost connection): only the error left on the query tells it from the last row.
    if (query.lastError().isValid())
        throw db.failure(query.lastError());
    db.throwIfStopped();
}

QSqlQuery Exec(Database& db, const QString& sql, const QVariantList& values)
{
    db.checkUsable();
    QSqlQuery query(db.handle());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw db.failure(query.lastError());
    for (const QVariant& v : values)
        query.addBindValue(v);
    db.run(query, sql, values);
    return query;
}

QString Placeholders(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

QVariant Scalar(Database& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query = Exec(db, sql, values);
    if (query.next()) {
        db.throwIfStopped();
        return query.value(0);
    }
    throwIfFetchFailed(db, query);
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
    throwIfFetchFailed(db, query);
    return rows;
}
