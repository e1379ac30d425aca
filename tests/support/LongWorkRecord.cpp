/*
 * Records LongOperation's progress for tests by installing a step observer while a LongWorkRecord
 * lives. Each step notes the progress text, counts the step and runs an optional test action, and
 * the first time a stop is requested the current fraction and text are kept. A mutex guards the
 * record, because the test reads it while steps are noted. Free helpers build a long_rows table
 * and return work functions that each run one slow UPDATE, through a Transaction or an
 * EngineTransaction, so that a test can stop the work partway and count the rows it changed.
 */
#include "LongWorkRecord.h"

#include "core/LongOperation.h"
#include "store/Database.h"
#include "store/EngineTransaction.h"

LongWorkRecord::LongWorkRecord(std::function<void()> atStep, Texts texts)
    : m_atStep(std::move(atStep)), m_textsNoted(texts)
{
    LongOperation::setStepObserverForTesting([this] { noteStep(); });
}

LongWorkRecord::~LongWorkRecord()
{
    // Removing the observer keeps later steps from calling into a destroyed record.
    LongOperation::setStepObserverForTesting({});
}

void LongWorkRecord::noteStep()
{
    {
        const std::lock_guard lock(m_mutex);
        const QString text = LongOperation::progressText();
        // In the other mode, runs of the same text are merged: texts A, A, B, A are noted as A, B,
        // A.
        if (m_textsNoted == Texts::EveryStep || m_texts.isEmpty() || m_texts.last() != text)
            m_texts << text;
        ++m_steps;
    }
    // Outside the lock: the action may wait for the window thread, which may read the record.
    if (m_atStep)
        m_atStep();
    if (LongOperation::stopRequested()) {
        const std::lock_guard lock(m_mutex);
        // Only the first stop is recorded; steps after it leave stoppedAt and textAtStop as they
        // were.
        if (!m_stopped) {
            m_stopped = true;
            m_stoppedAt = LongOperation::fraction();
            m_textAtStop = LongOperation::progressText();
        }
    }
}

QStringList LongWorkRecord::texts() const
{
    const std::lock_guard lock(m_mutex);
    return m_texts;
}

int LongWorkRecord::steps() const
{
    const std::lock_guard lock(m_mutex);
    return m_steps;
}

bool LongWorkRecord::stopped() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

double LongWorkRecord::stoppedAt() const
{
    const std::lock_guard lock(m_mutex);
    return m_stoppedAt;
}

QString LongWorkRecord::textAtStop() const
{
    const std::lock_guard lock(m_mutex);
    return m_textAtStop;
}

// Meant as an atStep action: it requests a stop at every step once the fraction has reached 0.5.
void StopAtHalf()
{
    if (LongOperation::fraction() >= 0.5)
        LongOperation::requestStop();
}

void MakeLongRows(Database& db)
{
    // Few rows keep the fixture quick; the statement's work grows with their square.
    constexpr int kRows = 2500;
    {
        // The table is created and committed in a transaction of its own before the rows go in.
        Transaction transaction(db);
        Exec(db, QStringLiteral("CREATE TABLE long_rows (id INTEGER NOT NULL, amount DOUBLE PRECISION)"));
        transaction.commit();
    }
    Transaction transaction(db);
    // The block loops inside the server, inserting ids 0 to 2499, each with an amount equal to its
    // id.
    Exec(db,
         QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
                        "WHILE (i < %1) DO BEGIN INSERT INTO long_rows VALUES (:i, :i); i = i + 1; END END")
             .arg(kRows));
    transaction.commit();
}

std::function<void()> SlowUpdateOfLongRows(std::atomic<bool>& statementBegun, bool& statementReturned)
{
    return [&statementBegun, &statementReturned] {
        Database& db = Database::main();
        Transaction transaction(db);
        statementBegun = true;
        // The correlated COUNT makes each row scan all others, about 6.25 million comparisons for
        // 2500 rows, while the 0 factor keeps the new value at amount / 25.
        Exec(db, QStringLiteral("UPDATE long_rows r SET amount = amount / 25 "
                                "+ 0 * (SELECT COUNT(*) FROM long_rows c WHERE c.id <> r.id)"));
        statementReturned = true;
        // The step comes only after the statement has returned, so a stop requested then finds the
        // statement already done.
        LongOperation::step();
        transaction.commit();
    };
}

std::function<void()> SlowUpdateOfLongRowsWithoutUndo(std::atomic<bool>& statementBegun,
                                                      bool& statementReturned)
{
    return [&statementBegun, &statementReturned] {
        EngineTransaction transaction(Database::main());
        statementBegun = true;
        transaction.exec(QStringLiteral("UPDATE long_rows r SET amount = amount / 25 "
                                        "+ 0 * (SELECT COUNT(*) FROM long_rows c WHERE c.id <> r.id)"));
        statementReturned = true;
        LongOperation::step();
        transaction.commit();
    };
}

int ChangedLongRows(Database& db)
{
    // Row 0 keeps 0 / 25 = 0 and never counts, so a finished update gives 2499 and an untouched
    // table 0.
    return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM long_rows WHERE amount <> id")).toInt();
}
