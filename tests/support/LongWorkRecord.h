#pragma once

// What the tests of long work watch while it runs: the texts its progress showed and its steps,
// an action at each step (a stop half-way); its progress window is in windows/ProgressWindow.h.

#include <atomic>
#include <functional>
#include <mutex>

#include <QString>
#include <QStringList>

class Database;

// What long work showed at its steps while the record lives: the progress text at each step, the
// number of steps, and the first step by which the work was asked to stop. The steps run on the
// worker and the record may be read from any thread; read it once the work has ended to have all
// of it. `atStep`, when given, runs at each step after the step is noted, on the work's thread (to
// stop the work there, say).
//
// One record at a time: a newer one takes the steps from an older one, which notes no more.
class LongWorkRecord
{
public:
    enum class Texts {
        OnceInARow, // a text is noted again only after another one
        EveryStep,  // the text of every step, repeats too
    };

    explicit LongWorkRecord(std::function<void()> atStep = {}, Texts texts = Texts::OnceInARow);
    ~LongWorkRecord();
    LongWorkRecord(const LongWorkRecord&) = delete;
    LongWorkRecord& operator=(const LongWorkRecord&) = delete;

    QStringList texts() const;
    int steps() const;
    // Whether the work was to stop at one of the steps (asked by `atStep` or by anything else), and
    // the share done (below 0 when unknown) and the progress text at the first such step.
    bool stopped() const;
    double stoppedAt() const;
    QString textAtStop() const;

private:
    void noteStep();

    const std::function<void()> m_atStep;
    const Texts m_textsNoted;
    mutable std::mutex m_mutex;
    QStringList m_texts;
    int m_steps = 0;
    bool m_stopped = false;
    double m_stoppedAt = -1;
    QString m_textAtStop;
};

// An action for a record: asks the running work to stop at each step from the half of it on.
void StopAtHalf();

// A table, long_rows, made and filled in `db`, for one statement that runs for a good while (some
// seconds). SlowUpdateOfLongRows() is long work that changes every row in one statement, each row
// counting all the others, in one transaction of Database::main(); it sets `statementBegun` before
// the statement and `statementReturned` after it, then steps and commits. ChangedLongRows()
// counts the rows it has changed, none when it was rolled back.
void MakeLongRows(Database& db);
std::function<void()> SlowUpdateOfLongRows(std::atomic<bool>& statementBegun, bool& statementReturned);
// The same in a transaction without automatic undo (EngineTransaction).
std::function<void()> SlowUpdateOfLongRowsWithoutUndo(std::atomic<bool>& statementBegun,
                                                      bool& statementReturned);
int ChangedLongRows(Database& db);
