#pragma once

#include <memory>

#include <QString>
#include <QVariant>
#include <QVariantList>

class Database;

// A transaction that the engine's client library begins on a Database's attachment, with an option
// the driver's transactions do not take: without automatic undo. The engine then keeps no undo of
// the whole transaction: a rollback marks it rolled back at once and leaves its record versions to
// be cleared when the rows are next read, where one with automatic undo first undoes every record
// it changed (when it changed fewer than the engine's bound), writing each page back. A statement
// keeps its own undo either way. For work that writes many rows and that a user may stop.
//
// Its statements run through the client library too (the driver's Exec, Scalar and Transaction
// would run outside it; the Database takes none of them while it runs). They take bound values
// ("?"): texts, whole numbers and nulls. The Database's rules hold as for its own transactions: a
// stop of long work breaks the running statement off and throws LongOperation::Cancelled, the
// commit refuses once the work is to stop or the program was told to end by a signal, and the end
// of the transaction is never broken off. Everything throws DatabaseError.
class EngineTransaction
{
public:
    // Begins the transaction (snapshot, waiting for locks, without automatic undo) on `db`, which
    // runs no other transaction.
    explicit EngineTransaction(Database& db);
    // Rolls back unless committed.
    ~EngineTransaction();
    EngineTransaction(const EngineTransaction&) = delete;
    EngineTransaction& operator=(const EngineTransaction&) = delete;

    void exec(const QString& sql, const QVariantList& values = {});
    // The first column of the first row as text (the engine's own text of a number); an invalid
    // QVariant without a row, a null one for NULL.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    void commit();

private:
    struct Data;
    std::unique_ptr<Data> d;
};
