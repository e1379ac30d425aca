#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include <QSqlDatabase>
#include <QSqlError>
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
    // The connection to the database server is lost (connectionLost()): the message says so and
    // what the user can do.
    static DatabaseError lostConnection();
};

// Where and as whom to attach. A local file ("/path/vozlog.fdb") is opened embedded; a server
// database is "host:/path" or "host/port:/path".
struct ConnectionParams {
    QString databaseName;
    QString user;
    QString password;

    bool operator==(const ConnectionParams&) const = default;
};

// One attachment through QtSql's QIBASE driver. The driver runs one explicit transaction per
// attachment at a time; the Database keeps track of it (see Transaction for the rules). On the
// attachment of long work (useOnThisThread) the commit asks the work's stop first
// (LongOperation::beginCommit): a work that is to stop rolls back instead.
//
// A broken attachment (the server stopped, the network failed) is found where a call of the
// driver fails: failure() asks the engine about the attachment, and when it reports the
// connection gone, the Database counts it as lost. It stays open for the program, but nothing
// more is done on the dead attachment: the transaction that ran is abandoned (the server has
// dropped it), and every statement throws the connection-lost DatabaseError. The next statement
// or transaction after that transaction has ended attaches again; while the server does not
// answer it throws the same error. A transaction whose begin finds the connection lost attaches
// again at once and begins there, as nothing had been done in it yet.
class Database
{
public:
    explicit Database(const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void open(const ConnectionParams& params); // throws DatabaseError
    // Closes the attachment; a transaction still running is rolled back.
    void close();
    // Open, or lost and not attached again yet (see above).
    bool isOpen() const;
    bool connectionLost() const { return m_lost; }
    // Whether the engine still answers on the attachment (one round trip; false when closed).
    bool stillAttached() const;
    const ConnectionParams& params() const { return m_params; }
    QString connectionName() const { return m_name; }
    // The driver's connection, for Qt's own SQL classes. Statements go through Exec, Scalar and
    // Rows, transactions through Transaction, never through the handle itself.
    QSqlDatabase handle() const;

    // Whether a transaction runs (begun, and neither ended nor abandoned).
    bool inTransaction() const;
    // Rolls the running transaction back at once, whoever began it; its scopes learn of it (see
    // Transaction). Does nothing when no transaction runs.
    void abandonTransaction();

    // Throws DatabaseError unless a statement may run now: when the database is not connected,
    // or while the running transaction is abandoned but not yet ended by its owner. A lost
    // connection is attached again here (or throws the connection-lost error).
    void checkUsable();

    // The DatabaseError of a failed call of the driver on this database. When the engine reports
    // the attachment broken, the connection is lost from now on and the error says so. A call
    // broken off by cancelRunningStatement() while the long work it runs in is to stop throws
    // LongOperation::Cancelled instead: it is that stop, no error.
    DatabaseError failure(const QSqlError& error);

    // Breaks off the statement running on this attachment now, from any thread (the window thread
    // stopping long work that runs on a worker): the engine makes it fail as soon as it can. Nothing
    // while no statement runs, while a transaction ends (a commit or rollback is never broken off:
    // the driver forgets a transaction whose end failed, and the engine would keep it and its
    // locks), or once the attachment is closed.
    void cancelRunningStatement();

    // How long a writing statement may wait for a record that another transaction holds (another
    // user of a database on a server) when the attachment's waits are bounded. The driver begins
    // its transactions with the engine's default, which waits without a limit, and lets no other
    // be asked for: the bound is kept by the program, which breaks the statement off once it has
    // run that long (breakOffOverdueStatement, from the window thread's poll of long work, or from
    // a LockWaitWatch's own thread for the window thread's writes) and
    // reports a wait for a record as the lock conflict it is. A statement broken off so that did
    // not wait for a record was only slow: it runs again to its end without the bound.
    static constexpr int kLockTimeoutSeconds = 5;
    // For tests: the bound in force instead of kLockTimeoutSeconds (milliseconds; 0 gives the
    // constant again), so that a test of it does not wait the program's whole bound.
    static void setLockTimeoutForTesting(int milliseconds);
    // The bound in force, which the conflict's message names.
    static std::chrono::milliseconds lockTimeout();
    // Bounds the lock waits of this attachment's writing statements from now on (long work that
    // stores a user's change), or no more.
    void setBoundedLockWaits(bool bounded);
    // From any thread: breaks off the writing statement running here once it has run
    // kLockTimeoutSeconds, when the waits are bounded.
    void breakOffOverdueStatement();
    // From any thread: whether a statement runs on the attachment now (see run()).
    bool statementRunning();

    // While it lives, the writing statements of `db` wait at most kLockTimeoutSeconds for a
    // record another transaction holds: a watcher thread of its own breaks them off (long work's
    // poll does so for its worker; a window's own action on the window thread has nothing else
    // that could while it waits). Scopes may nest.
    class LockWaitWatch
    {
    public:
        explicit LockWaitWatch(Database& db);
        ~LockWaitWatch();
        LockWaitWatch(const LockWaitWatch&) = delete;
        LockWaitWatch& operator=(const LockWaitWatch&) = delete;

    private:
        struct Watcher;
        Database& m_db;
        bool m_boundedBefore;
        std::unique_ptr<Watcher> m_watcher;
    };

    // Runs the prepared `query`, its values bound, as the statement `sql` with `values` (Exec's and
    // the row writers' way): a write marks the running transaction as one that stores, the lock
    // wait is bounded as above, and a failure throws failure() (the conflict's own error for a
    // record that stayed locked).
    void run(QSqlQuery& query, const QString& sql, const QVariantList& values);
    // On the attachment of long work that is to stop, throws LongOperation::Cancelled: what a call
    // gave after the stop reaches no further (the statements and fetches check it).
    void throwIfStopped() const;

    // The program's own connection (IBDatabase1) on the window thread. On the worker thread of a
    // long operation it is the operation's own attachment (see useOnThisThread), so that the
    // logic the work calls reads and writes in the operation's transaction.
    static Database& main();
    // Makes `db` what main() gives on the calling thread; nullptr gives the program's own again.
    static void useOnThisThread(Database* db);

    // An attachment that closes on its own thread after the work that used it has handed its result
    // back (long work's worker: the window goes on without waiting for the detach). Made before
    // the hand-over, destroyed once the attachment has closed. The program's own connection waits
    // for every such attachment before it closes, so that nothing of the program holds the database
    // file once that has closed (a backup, a restore, maintenance, a replacement of the file or the
    // program's end follows).
    class ClosingAfterHandOver
    {
    public:
        ClosingAfterHandOver();
        ~ClosingAfterHandOver();
        ClosingAfterHandOver(const ClosingAfterHandOver&) = delete;
        ClosingAfterHandOver& operator=(const ClosingAfterHandOver&) = delete;
    };
    // The program ends: its own connection no longer waits for attachments still closing (a
    // worker whose statement the engine still undoes); the engine or the server rolls back what
    // they hold when the process ends.
    static void stopWaitingForClosingAttachments();

    // An attachment kept open on a thread of its own between pieces of work (long work's worker
    // keeps one, so that every work does not attach anew and prepare its statements on a cold
    // attachment). `closeKept` closes it on its thread and returns once it has closed; the
    // program's own connection calls it before it closes, as it waits for ClosingAfterHandOver.
    // One closer at a time; an empty function removes it.
    static void setKeptAttachmentCloser(std::function<void()> closeKept);

private:
    friend class Transaction;
    friend class EngineTransaction;
    enum class TransactionState { None, Running, Abandoned };

    // The engine's side of a Transaction owner's begin, commit and rollback.
    void beginTransaction();  // throws DatabaseError
    void commitTransaction(); // throws DatabaseError
    void rollbackTransaction();

    // The program's own connection, whatever thread asks.
    static Database& programConnection();
    // Returns once no ClosingAfterHandOver is left.
    static void waitForClosingAttachments();
    // Closes the attachment kept between pieces of work, if there is one.
    static void closeKeptAttachment();

    // Whether the engine reports the attachment broken: its network and shut-down error codes.
    bool attachmentBroken() const;
    // Attaches again with the same parameters; the dead attachment goes without a commit.
    // Throws the connection-lost error while the server does not answer.
    void attachAgain();
    // Runs `end` (a transaction's commit or rollback, true when it ended) with no cancel let
    // through meanwhile: a cancel raised as the last statement ended is held back until it is done.
    bool endingWithCancelHeld(const std::function<bool()>& end);
    // Ends the driver's transaction (commit or rollback) with no cancel let through meanwhile.
    bool endDriverTransaction(bool commit);
    // The same for a transaction of the client library (EngineTransaction), given its handle
    // (an isc_tr_handle) and the status vector to fill.
    bool endEngineTransaction(unsigned* transaction, bool commit, intptr_t* status);
    // The engine's attachment behind the driver (an isc_db_handle); 0 when none.
    unsigned attachmentHandle() const;
    // Whether this is the attachment of the long work running on the calling thread.
    bool longWorkAttachment() const;
    // Whether a call failed because a stop of long work broke it off.
    bool cancelledForStop();
    // A statement's run for the bound on lock waits; statementEnds() tells whether the bound broke
    // it off.
    void statementBegins(bool bounded);
    bool statementEnds(bool succeeded);
    // How many times the running transaction waited for a record held by another one.
    int recordWaitsOfTransaction();

    QString m_name;
    ConnectionParams m_params;
    bool m_lost = false;
    TransactionState m_state = TransactionState::None;
    quint64 m_transactionId = 0;      // of the running or last transaction
    bool m_wrote = false;             // the running transaction ran a writing statement
    bool m_engineTransaction = false; // an EngineTransaction runs: the driver's statements wait

    // What another thread's cancelRunningStatement() reads, under the mutex: the engine's handle of
    // the attachment (none while closed or while a transaction ends), and whether a cancel reached
    // the engine since the attachment was made.
    std::mutex m_cancelMutex;
    QVariant m_nativeHandle;
    bool m_cancelRaised = false;
    // The bound on lock waits: whether it holds, since when the statement runs (none while none
    // runs), whether that statement writes, and whether the bound has broken it off.
    bool m_boundedWaits = false;
    std::chrono::steady_clock::time_point m_statementSince;
    bool m_statementBounded = false;
    bool m_lockTimerFired = false;
};

// A unit of work on a Database, in one engine transaction.
// - The first Transaction made on a Database begins the transaction and owns it. A Transaction
//   made while one runs on the same Database joins it: the code it wraps runs in the owner's
//   transaction, whoever called it.
// - The owner's commit() commits everything; its commitRetaining() commits and begins again.
//   A joined scope's commit() and commitRetaining() only mark its part as done: its work is
//   committed by the owner's commit.
// - A joined scope left by an exception, or rolled back, abandons the whole transaction at once
//   through Database::abandonTransaction(), which others may call too (a failed backup). Then
//   every statement on the Database and every commit of a scope still open throws the
//   "abandoned" DatabaseError, so nothing of the change stays; the owner's end frees the Database
//   for the next transaction. A joined scope left by a normal return without commit() (a check
//   that refused, a read) leaves the owner's transaction as it is: the owner decides about it.
// - The owner left without commit() rolls back, by an exception or by a return alike: nothing
//   reaches the database that its owner did not commit. Closing the Database ends its
//   transaction; the scopes still open then throw on commit.
// Everything throws DatabaseError, on a Database that is not connected the "not connected" one.
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void commitRetaining();
    void rollback();

private:
    // Throws unless this scope's transaction still runs.
    void checkRunning() const;
    bool isCurrent() const { return m_db.m_transactionId == m_id; }

    Database& m_db;
    quint64 m_id = 0;
    // The exceptions in flight when the scope began: more at its end means it is left by one.
    int m_exceptionsAtStart = 0;
    bool m_owner = false;
    bool m_done = false;
};

// Runs a statement with bound values ("?" placeholders, in order) in the running transaction,
// or in one of the driver's own that ends with the statement when none runs; throws
// DatabaseError.
QSqlQuery Exec(Database& db, const QString& sql, const QVariantList& values = {});
// "?, ?, …": the placeholders of `count` bound values, for an insert's values or an IN list.
QString Placeholders(qsizetype count);
// Throws the query's error when fetching its rows stopped on one (next() only says false); a
// broken attachment found so counts as a lost connection (Database::failure).
void throwIfFetchFailed(Database& db, const QSqlQuery& query);
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant Scalar(Database& db, const QString& sql, const QVariantList& values = {});
// Reads every row first (so the caller may write while it walks them), column names upper-case.
QList<QVariantMap> Rows(Database& db, const QString& sql, const QVariantList& values = {});
