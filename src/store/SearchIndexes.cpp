#include "store/SearchIndexes.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <ibase.h>

#include "core/Errors.h"
#include "store/Database.h"
#include "store/FirebirdStatus.h"

namespace SearchIndexes
{

namespace
{

// Below this many rows in each of their tables the missing indexes are made at once: a few
// thousand rows take a few tens of milliseconds, less than a thread and a second attachment
// would be worth. A new database, which has none, gets them this way too.
constexpr int kBuildAtOnceBelowRows = 2000;
// How often a stop raises its cancel again while the build has not noticed it (a cancel is
// refused while no call of the build runs in the engine).
constexpr auto kStopRetry = std::chrono::milliseconds(20);

// The background build: one at a time, with its statements and where to attach.
struct Build {
    ~Build() { stop(); }
    void start();
    void stop();
    void run();
    // One statement in a transaction of its own: committed when it succeeds, rolled back when
    // it fails or is broken off. False when the build was stopped.
    bool runInOwnTransaction(isc_db_handle& attachment, const QByteArray& statement);
    bool stopped()
    {
        const std::lock_guard lock(mutex);
        return stopping;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
    bool held = false;
    bool waiting = false; // statements are set and wait for a release
    bool stopping = false;
    bool running = false;
    isc_db_handle published = 0; // the attachment a stop may cancel on, while a statement runs
    QByteArray databaseName;
    QByteArray parameters;
    QList<QByteArray> statements;
};

Build& build()
{
    static Build instance;
    return instance;
}

void Build::start()
{
    // Called with the mutex free; the thread owns the statements from here.
    {
        const std::lock_guard lock(mutex);
        waiting = false;
        stopping = false;
        running = true;
    }
    thread = std::thread([this] { run(); });
}

bool Build::runInOwnTransaction(isc_db_handle& attachment, const QByteArray& statement)
{
    ISC_STATUS_ARRAY status{};
    isc_tr_handle transaction = 0;
    isc_start_transaction(status, &transaction, 1, &attachment, 0, nullptr);
    if (FirebirdCallFailed(status))
        return !stopped();
    {
        const std::lock_guard lock(mutex);
        if (stopping) {
            isc_rollback_transaction(status, &transaction);
            return false;
        }
        published = attachment;
    }
    // The index is built when its statement commits: that is the long part, and a stop's cancel
    // breaks it off there too.
    isc_dsql_execute_immediate(status, &attachment, &transaction, 0, statement.constData(), 3, nullptr);
    if (!FirebirdCallFailed(status))
        isc_commit_transaction(status, &transaction);
    const bool failed = FirebirdCallFailed(status);
    {
        // No cancel reaches the rollback below: one still pending is dropped.
        const std::lock_guard lock(mutex);
        published = 0;
        ISC_STATUS_ARRAY ignored{};
        fb_cancel_operation(ignored, &attachment, fb_cancel_disable);
        fb_cancel_operation(ignored, &attachment, fb_cancel_enable);
    }
    if (failed && transaction) {
        // Broken off or refused (no right to change the table): nothing of it stays.
        ISC_STATUS_ARRAY ignored{};
        isc_rollback_transaction(ignored, &transaction);
    }
    return !stopped();
}

void Build::run()
{
    ISC_STATUS_ARRAY status{};
    isc_db_handle attachment = 0;
    isc_attach_database(status, static_cast<short>(databaseName.size()), databaseName.constData(),
                        &attachment, static_cast<short>(parameters.size()), parameters.constData());
    if (!FirebirdCallFailed(status)) {
        for (const QByteArray& statement : std::as_const(statements))
            if (!runInOwnTransaction(attachment, statement))
                break;
        isc_detach_database(status, &attachment);
    }
    // Slower without them, never wrong: whatever failed, the program goes on.
    const std::lock_guard lock(mutex);
    running = false;
    changed.notify_all();
}

void Build::stop()
{
    std::unique_lock lock(mutex);
    waiting = false;
    stopping = true;
    while (running) {
        if (published) {
            ISC_STATUS_ARRAY ignored{};
            fb_cancel_operation(ignored, &published, fb_cancel_raise);
        }
        changed.wait_for(lock, kStopRetry);
    }
    lock.unlock();
    if (thread.joinable())
        thread.join();
}

// Which of All() the database has, by their upper-case names. Throws DatabaseError.
QStringList presentIndexes(Database& db)
{
    QVariantList names;
    for (const Index& index : All())
        names << index.name.toUpper();
    QStringList present;
    QSqlQuery query =
        Exec(db,
             QStringLiteral("SELECT rdb$index_name FROM rdb$indices WHERE rdb$index_name IN (%1)")
                 .arg(Placeholders(names.size())),
             names);
    while (query.next())
        present << query.value(0).toString().trimmed();
    throwIfFetchFailed(db, query);
    return present;
}

// Whether each table has fewer than kBuildAtOnceBelowRows rows; counts no further than that.
// Throws DatabaseError.
bool tablesAreSmall(Database& db, const QStringList& tables)
{
    for (const QString& table : tables) {
        const int rows = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST %1 1 AS x FROM %2)")
                                        .arg(kBuildAtOnceBelowRows)
                                        .arg(table))
                             .toInt();
        if (rows >= kBuildAtOnceBelowRows)
            return false;
    }
    return true;
}

void createHere(Database& db, const QList<Index>& missing)
{
    for (const Index& index : missing) {
        try {
            Transaction tx(db);
            Exec(db, index.createSql());
            tx.commit();
        } catch (const DatabaseError&) {
            // Slower without it, never wrong: the program goes on.
        }
    }
}

void buildInBackground(const ConnectionParams& params, const QList<Index>& missing)
{
    Build& b = build();
    b.stop(); // one at a time: what the last one left is among the missing ones
    b.databaseName = params.databaseName.toUtf8();
    b.parameters = AttachmentParameterBlock(params);
    b.statements.clear();
    for (const Index& index : missing)
        b.statements << index.createSql().toUtf8();
    bool held = false;
    {
        const std::lock_guard lock(b.mutex);
        held = b.held;
        b.waiting = held;
    }
    if (!held)
        b.start();
}

} // namespace

QString Index::createSql() const
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(descending ? QStringLiteral("DESCENDING ") : QString(), name, table,
             columns.join(QStringLiteral(", ")));
}

const QList<Index>& All()
{
    static const QList<Index> indexes{
        {QStringLiteral("ix_tankovani_aid_datum"),
         QStringLiteral("tankovani"),
         {QStringLiteral("aid"), QStringLiteral("datum"), QStringLiteral("tachometr"), QStringLiteral("id")},
         false},
        {QStringLiteral("ix_tankovani_aid_datum_d"),
         QStringLiteral("tankovani"),
         {QStringLiteral("aid"), QStringLiteral("datum"), QStringLiteral("tachometr"), QStringLiteral("id")},
         true},
        {QStringLiteral("ix_jizdy_aid_odjezd_d"),
         QStringLiteral("jizdy"),
         {QStringLiteral("aid"), QStringLiteral("datum_odjezdu"), QStringLiteral("tachometr_cil")},
         true},
        {QStringLiteral("ix_jizdy_aid_prijezd"),
         QStringLiteral("jizdy"),
         {QStringLiteral("aid"), QStringLiteral("datum_prijezdu")},
         false},
    };
    return indexes;
}

void EnsureSearchIndexes(Database& db)
{
    // Which are missing and how large their tables are, in one read.
    QList<Index> missing;
    bool small = true;
    try {
        Transaction tx(db);
        const QStringList present = presentIndexes(db);
        QStringList tables;
        for (const Index& index : All()) {
            if (present.contains(index.name.toUpper()))
                continue;
            missing << index;
            if (!tables.contains(index.table))
                tables << index.table;
        }
        if (!missing.isEmpty())
            small = tablesAreSmall(db, tables);
        tx.commit();
    } catch (const DatabaseError&) {
        return; // slower without them, never wrong: the program goes on
    }
    if (missing.isEmpty())
        return;
    if (small)
        createHere(db, missing);
    else
        buildInBackground(db.params(), missing);
}

void HoldBackgroundBuilds()
{
    Build& b = build();
    const std::lock_guard lock(b.mutex);
    b.held = true;
}

void ReleaseBackgroundBuilds()
{
    Build& b = build();
    bool waiting = false;
    {
        const std::lock_guard lock(b.mutex);
        b.held = false;
        waiting = b.waiting;
    }
    if (waiting) {
        if (b.thread.joinable())
            b.thread.join(); // a build stopped before; it has ended
        b.start();
    }
}

void StopBackgroundBuild()
{
    build().stop();
}

void WaitForBackgroundBuild()
{
    Build& b = build();
    {
        std::unique_lock lock(b.mutex);
        b.changed.wait(lock, [&b] { return !b.running; });
    }
    if (b.thread.joinable())
        b.thread.join();
}

bool BackgroundBuildPending()
{
    Build& b = build();
    const std::lock_guard lock(b.mutex);
    return b.running || b.waiting;
}

} // namespace SearchIndexes
