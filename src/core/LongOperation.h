#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QtGlobal>

// The state of long work (exports, imports, statistics, backups, conversions): whether some runs,
// how far it is, and whether it is to stop. The work itself runs on a worker thread (gui's
// LongWork runs it); it reports its progress and calls step() between its rows or parts, and the
// window thread reads both. Everything here may be called from any thread.
//
// A stop comes from the Cancel of the progress or from a request to end the program; the work
// learns of it at its next step(), which throws Cancelled, or, when a statement runs on its
// database attachment then, at that statement, which the runner breaks off on the engine and which
// throws Cancelled too: the work's transaction rolls back, what it began to write is removed on the
// way out, and the runner returns false.
//
// The commit of what the work wrote is the one moment a stop cannot break: the store asks
// beginCommit() first, which refuses (throws Cancelled) once the work is to stop, so that a stop
// that came at any moment before the commit began stores nothing. A stop that comes while the
// commit runs waits for it; once a commit of written data has returned, the work is past its point
// of no return: it is not stopped any more and ends as done (what it stored is stored).
namespace LongOperation
{

// Thrown by step() once the running operation is to stop. Deliberately no std::exception: the
// error boxes of the operations catch those, and a stop is no error to show.
struct Cancelled {
};

// Marks an operation as running for its lifetime; operations may nest (an import that makes its
// backup first). When the outermost one ends, its stop and its progress are forgotten.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool m_nested = false; // inside the operation of a worker (OnThisThread)
};

// One operation's stop and commit, from its outermost Scope on; none between operations.
struct Run;
std::shared_ptr<Run> current();

// Makes the calling thread (the worker of `run`) belong to `run` for its lifetime: its steps, its
// stop and its commit are that operation's, also once the operation's Scope has ended on the
// window thread (the window went on after a stop while the worker still finishes its undo). Its
// own Scopes nest in it.
class OnThisThread
{
public:
    explicit OnThisThread(std::shared_ptr<Run> run);
    ~OnThisThread();
    OnThisThread(const OnThisThread&) = delete;
    OnThisThread& operator=(const OnThisThread&) = delete;

private:
    std::shared_ptr<Run> m_before;
};

// Whether an operation runs now.
bool running();

// Asks the running operation to stop at its next step; nothing without one.
void requestStop();
// Whether the operation is to stop: asked for, and not past a commit of written data.
bool stopRequested();

// The commit of the operation's transaction (Database calls these around it on a worker of long
// work): beginCommit() throws Cancelled when the operation is to stop, else the commit is under way
// until endCommit(), told whether written data were committed.
void beginCommit();
void endCommit(bool committedWrites);
// Whether a commit is under way now: a stop waits for its end.
bool committing();

// One step of the running operation, between rows or parts of its work. Throws Cancelled when the
// operation is to stop.
void step();

// A step that must run to its end once begun (an engine service that cannot be broken off): no
// throw; its caller asks stopRequested() when it is over.
void noteStep();

// The progress of the running operation: the share done (0 to 1; below 0 when unknown), and a text
// for what it does now (an empty one keeps the text it has).
void progress(double fraction, const QString& text = QString());
double fraction();
QString progressText();

// Progress by rows: `done` of `total` rows (or bytes, lines) so far. The readers, writers and
// layouts that long work calls take one and call it between their rows.
using RowProgress = std::function<void(qint64 done, qint64 total)>;

// The share of long work that a part of it reports its progress in: the whole work, or a part of
// it (each vehicle of the overall statistics, the layout before a PDF is painted). Each report is a
// step: a stopped work ends there. Outside long work the reports go nowhere and nothing stops.
struct Part {
    double from = 0;
    double to = 1;

    // Reports `share` (0 to 1) of this part done, with a new progress text when one is given.
    void at(double share, const QString& text = QString()) const;
    // at() for row `done` of `total` rows.
    void atRow(qint64 done, qint64 total, const QString& text = QString()) const;
    // The part `index` (from 0) of `count` equal parts of this one.
    Part part(qint64 index, qint64 count) const;
    // The share from `first` to `last` of this part.
    Part span(double first, double last) const;
    // atRow() as a RowProgress, for the readers, writers and layouts.
    RowProgress rows() const;
};

// The RowProgress of long work whose rows are the part from `from` to `to` of its progress.
RowProgress rowSteps(double from = 0, double to = 1);

// Runs on the window thread when an operation begins that is not inside another (the program's
// end notes which windows were open before it). An empty function removes it.
void setBeginObserver(std::function<void()> observer);

// For tests: runs at the beginning of every step() and noteStep(), on the thread of the work (a
// test asks for the end of the program there, as a signal arriving mid-operation would, or
// cancels once half is done). An empty function removes it.
void setStepObserverForTesting(std::function<void()> observer);

} // namespace LongOperation
