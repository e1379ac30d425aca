/*
 * Runs a transaction directly through the Firebird client library on a Database's attachment,
 * started without automatic undo, and keeps the Database's transaction flag in step with it. The
 * constructor starts the transaction and sets that flag. Each exec or scalar call allocates its
 * own Statement, prepares the SQL with a one-entry Area for output and binds the values in a
 * second Area. It then executes between Database::statementBegins and statementEnds, and for
 * scalar fetches the first column as text. Data::end commits or rolls back and clears the handle
 * and the flag; commit first checks termination signals and long-work gating.
 */
#include "store/EngineTransaction.h"

#include <algorithm>
#include <vector>

#include <ibase.h>

#include <QRegularExpression>
#include <QSqlError>

#include "core/LongOperation.h"
#include "core/TerminationSignals.h"
#include "core/TextAid.h"
#include "store/Database.h"
#include "store/FirebirdStatus.h"

namespace
{

// A first column read as text is at most this long (a number's text, a short text).
constexpr short kTextLength = 256;

// A statement that only reads: no commit stores anything because of it.
bool readsOnly(const QString& sql)
{
    // The pattern is compiled once and looks only at the first word, in any case: "  select 1"
    // counts as reading, "UPDATE t SET ..." does not.
    static const QRegularExpression reading(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return reading.match(sql).hasMatch();
}

// An XSQLDA of `count` entries in a buffer of its own.
class Area
{
public:
    explicit Area(short count) { resize(count); }
    void resize(short count)
    {
        // The buffer is zeroed and holds at least one entry, so a count of zero still gives a
        // valid area with sqln 1; a resize drops the earlier contents.
        m_bytes.assign(XSQLDA_LENGTH(std::max<short>(count, 1)), 0);
        area()->version = SQLDA_VERSION1;
        area()->sqln = std::max<short>(count, 1);
    }
    // The pointer points into m_bytes and stays valid only until the next resize.
    XSQLDA* area() { return reinterpret_cast<XSQLDA*>(m_bytes.data()); }

private:
    std::vector<char> m_bytes;
};

// A prepared statement of the transaction, freed with itself.
class Statement
{
public:
    // The constructor never throws: the allocation's status is kept so that the caller can report
    // it through allocationFailed.
    explicit Statement(isc_db_handle attachment)
    {
        ISC_STATUS_ARRAY status{};
        isc_dsql_allocate_statement(status, &attachment, &m_handle);
        m_failed = FirebirdCallFailed(status);
        std::copy(std::begin(status), std::end(status), std::begin(m_status));
    }
    ~Statement()
    {
        // Only an allocated handle is dropped, and the status of the drop is ignored.
        if (m_handle) {
            ISC_STATUS_ARRAY status{};
            isc_dsql_free_statement(status, &m_handle, DSQL_drop);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    isc_stmt_handle* handle() { return &m_handle; }
    // `status` must have room for a whole ISC_STATUS_ARRAY, because all of it is copied.
    bool allocationFailed(ISC_STATUS* status) const
    {
        std::copy(std::begin(m_status), std::end(m_status), status);
        return m_failed;
    }

private:
    isc_stmt_handle m_handle = 0;
    bool m_failed = false;
    ISC_STATUS_ARRAY m_status{};
};

} // namespace

struct EngineTransaction::Data {
    Database& db;
    // Zero when no transaction runs: before a successful start, and after end.
    isc_tr_handle transaction = 0;
    // Becomes true once any statement that does not only read has been run, even one that failed;
    // commit uses it.
    bool wrote = false;

    explicit Data(Database& database) : db(database) {}

    // The error of a failed call: a stop of long work that broke the call off throws
    // LongOperation::Cancelled, a broken attachment counts as the lost connection (Database::failure).
    [[noreturn]] void fail(const ISC_STATUS* status)
    {
        throw db.failure(QSqlError(QString(), FirebirdStatusText(status), QSqlError::StatementError));
    }

    // Prepares and runs `sql` with `values`; with `first`, fetches the first column of the first row.
    QVariant run(const QString& sql, const QVariantList& values, bool first);
    void end(bool commit);
};

QVariant EngineTransaction::Data::run(const QString& sql, const QVariantList& values, bool first)
{
    // After end the handle is zero, so any further statement is refused with this error.
    if (!transaction)
        throw DatabaseError(Preloz("Dialogs", "TransactionAbandoned"), QStringLiteral("EIBClientError"));
    ISC_STATUS_ARRAY status{};
    // Each call allocates its own statement handle and frees it on return, so nothing is kept
    // between calls.
    Statement statement(db.attachmentHandle());
    if (statement.allocationFailed(status))
        fail(status);
    // The prepare reports the real column count in sqld even when it is more than one; the
    // single-column check below relies on it.
    Area output(1);
    const QByteArray text = sql.toUtf8();
    isc_dsql_prepare(status, &transaction, statement.handle(), 0, text.constData(), SQL_DIALECT_V6,
                     output.area());
    if (FirebirdCallFailed(status))
        fail(status);

    Area input(short(values.size()));
    isc_dsql_describe_bind(status, statement.handle(), SQL_DIALECT_V6, input.area());
    if (FirebirdCallFailed(status))
        fail(status);
    // Example: two values for "WHERE a = ? AND b = ? AND c = ?" give sqld 3 and the error "2
    // values for 3 parameters".
    if (input.area()->sqld != values.size())
        throw DatabaseError(QStringLiteral("%1 values for %2 parameters of: %3")
                                .arg(values.size())
                                .arg(input.area()->sqld)
                                .arg(sql));
    // Each value in a type of its own choosing, which the engine converts to the parameter's.
    std::vector<QByteArray> data(size_t(values.size()));
    // The null indicators and the value bytes must live until the execute; both vectors are sized
    // once, so the pointers into them stay valid.
    std::vector<short> nulls(size_t(values.size()), 0);
    for (qsizetype i = 0; i < values.size(); ++i) {
        XSQLVAR& var = input.area()->sqlvar[i];
        const QVariant& value = values.at(i);
        QByteArray& bytes = data[size_t(i)];
        var.sqlind = &nulls[size_t(i)];
        // A null gets indicator -1 and a zero-filled buffer of the declared length plus 2, and
        // keeps the described type with the nullable flag added.
        if (value.isNull()) {
            nulls[size_t(i)] = -1;
            bytes.fill(0, std::max<short>(var.sqllen, 1) + 2);
            var.sqltype = short(var.sqltype | 1);
        } else if (value.typeId() == QMetaType::QString) {
            bytes = value.toString().toUtf8();
            var.sqltype = SQL_TEXT | 1;
            var.sqllen = short(bytes.size());
        } else {
            // Every other value goes as a 64-bit integer of scale 0, so a bool becomes 0 or 1 and
            // a value that cannot be converted becomes 0.
            const ISC_INT64 number = value.toLongLong();
            bytes = QByteArray(reinterpret_cast<const char*>(&number), sizeof number);
            var.sqltype = SQL_INT64 | 1;
            var.sqlscale = 0;
            var.sqllen = sizeof number;
        }
        var.sqldata = bytes.data();
    }

    // This is checked before executing, so a scalar on a statement with several columns changes
    // nothing.
    if (first && output.area()->sqld != 1)
        throw DatabaseError(QStringLiteral("Not one column: %1").arg(sql));
    // This is set before the execute, so a statement that fails still counts as writing when
    // commit decides.
    wrote = wrote || !readsOnly(sql);
    db.statementBegins(false);
    // Whatever the execute returns, statementEnds is reached before any error is thrown.
    isc_dsql_execute(status, &transaction, statement.handle(), SQL_DIALECT_V6, input.area());
    bool ran = !FirebirdCallFailed(status);
    QVariant result;
    if (ran && first && output.area()->sqld > 0) {
        // The first column as text, whatever its type.
        XSQLVAR& column = output.area()->sqlvar[0];
        // Forcing SQL_VARYING makes the engine convert any column type to text: a two-byte length
        // and then up to 256 bytes.
        std::vector<char> buffer(size_t(kTextLength) + 2, 0);
        short null = 0;
        column.sqltype = SQL_VARYING | 1;
        column.sqllen = kTextLength;
        column.sqlscale = 0;
        column.sqldata = buffer.data();
        column.sqlind = &null;
        const ISC_STATUS fetched = isc_dsql_fetch(status, statement.handle(), SQL_DIALECT_V6, output.area());
        // Status 100 means there was no row: the call still counts as a success, and the result
        // stays an invalid QVariant.
        ran = fetched == 0 || fetched == 100;
        // Example: the value 42 fills the buffer with the length 2 followed by "42", which gives
        // the text "42".
        if (fetched == 0)
            result = null < 0 ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(QString::fromUtf8(buffer.data() + 2,
                                                           *reinterpret_cast<const short*>(buffer.data())));
    }
    db.statementEnds(ran);
    if (!ran)
        fail(status);
    // This is reached only after a statement that succeeded, with its result ready.
    db.throwIfStopped();
    return result;
}

void EngineTransaction::Data::end(bool commit)
{
    ISC_STATUS_ARRAY status{};
    const bool ended = db.endEngineTransaction(&transaction, commit, status);
    // The handle and the Database's flag are cleared after any rollback attempt, even one that
    // failed, so the Database is never left marked busy.
    if (ended || !commit) {
        transaction = 0;
        db.m_engineTransaction = false;
    }
    // After a failed commit the engine's text is taken first; then the rollback clears the state
    // and the commit error is thrown.
    if (!ended && commit) {
        const QString text = FirebirdStatusText(status);
        end(false); // what the failed commit left goes
        throw db.failure(QSqlError(QString(), text, QSqlError::TransactionError));
    }
}

EngineTransaction::EngineTransaction(Database& db) : d(std::make_unique<Data>(db))
{
    db.checkUsable();
    // The Database's own transactions and this one exclude each other.
    if (db.m_state != Database::TransactionState::None)
        throw DatabaseError(QStringLiteral("A transaction runs on %1 already.").arg(db.connectionName()),
                            QStringLiteral("EIBClientError"));
    isc_db_handle attachment = db.attachmentHandle();
    // Options: write access, snapshot (concurrency) isolation, waiting for locks, and no automatic
    // undo of the whole transaction.
    static const char kOptions[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait,
                                    isc_tpb_no_auto_undo};
    ISC_STATUS_ARRAY status{};
    isc_start_transaction(status, &d->transaction, 1, &attachment, short(sizeof kOptions), kOptions);
    if (FirebirdCallFailed(status))
        d->fail(status);
    // The flag is set only once the start has succeeded; end clears it.
    db.m_engineTransaction = true;
}

EngineTransaction::~EngineTransaction()
{
    // end(false) throws nothing of its own, whatever the rollback returns.
    if (d->transaction)
        d->end(false);
}

void EngineTransaction::exec(const QString& sql, const QVariantList& values)
{
    d->run(sql, values, false);
}

QVariant EngineTransaction::scalar(const QString& sql, const QVariantList& values)
{
    return d->run(sql, values, true);
}

void EngineTransaction::commit()
{
    if (!d->transaction)
        throw DatabaseError(Preloz("Dialogs", "TransactionAbandoned"), QStringLiteral("EIBClientError"));
    // The gated steps below run only when long work runs on this attachment.
    const bool gated = d->db.longWorkAttachment();
    // As for the Database's own commit: nothing written is committed once the program was told to
    // end by a signal, nor once the long work is to stop.
    if (d->wrote && TerminationSignals::received()) {
        // A transaction that wrote nothing still commits after a signal; one that wrote is rolled
        // back first.
        d->end(false);
        if (gated)
            throw LongOperation::Cancelled();
        throw DatabaseError(Preloz("Dialogs", "WorkStoppedNothingChanged"), QStringLiteral("EIBClientError"));
    }
    if (gated) {
        try {
            // Each successful beginCommit is matched by exactly one endCommit, whether end(true)
            // succeeds or throws; a cancelled beginCommit rolls back and gets none.
            LongOperation::beginCommit();
        } catch (const LongOperation::Cancelled&) {
            d->end(false);
            throw;
        }
    }
    try {
        d->end(true);
    } catch (...) {
        if (gated)
            LongOperation::endCommit(false);
        throw;
    }
    if (gated)
        LongOperation::endCommit(d->wrote);
}
