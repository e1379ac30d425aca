/*
 * Keeps the shared state of long work for every thread: a count of open outer Scopes, the progress
 * share and text, and a shared Run with the stop and commit flags. The outermost Scope makes the
 * Run and publishes it in g_run; the last to end drops it and clears the progress. A worker binds
 * itself to a Run through OnThisThread, so its steps and stop checks reach that Run even after
 * g_run is reset; other threads use g_run. step() calls the test observer and throws Cancelled
 * once a stop is asked and no commit of written data has returned, and beginCommit() and
 * endCommit() bracket each commit.
 */
#include "core/LongOperation.h"

#include <atomic>
#include <memory>
#include <mutex>

#include <QString>

#include "core/WindowThread.h"

namespace LongOperation
{

namespace
{

// The number of outer Scopes alive; the one that raises it from 0 makes the Run, and the one that
// brings it back to 0 ends it.
std::atomic<int> g_depth{0};
// The share done, in millionths; below 0 while unknown.
std::atomic<int> g_share{-1};

// These statics are built at their first use, so code that runs before main() can still reach
// them.
std::mutex& textMutex()
{
    static std::mutex instance;
    return instance;
}

QString& text()
{
    static QString instance;
    return instance;
}

std::function<void()>& observer()
{
    static std::function<void()> instance;
    return instance;
}

std::function<void()>& beginObserver()
{
    static std::function<void()> instance;
    return instance;
}

} // namespace

// The stop and the commit of one operation, from its beginning on. The operation's worker keeps it
// as long as it runs, also once the window has gone on without it.
struct Run {
    // Guards the three flags, so stop and committed are always read and changed together.
    std::mutex mutex;
    bool stop = false;
    bool committing = false;
    bool committed = false;
};

namespace
{

std::mutex g_runMutex;
std::shared_ptr<Run> g_run; // of the outermost Scope alive, none between operations
// Set only by OnThisThread; currentRun() prefers it to g_run.
thread_local std::shared_ptr<Run> t_run;

// The operation the calling thread belongs to: its own on a worker, else the running one.
std::shared_ptr<Run> currentRun()
{
    // A bound worker keeps its own Run, so a stop asked after the window's Scope ended still
    // reaches it.
    if (t_run)
        return t_run;
    const std::lock_guard lock(g_runMutex);
    return g_run;
}

} // namespace

Scope::Scope()
{
    // A worker's own operation holds the scopes of the work it does.
    if (t_run) {
        // A nested Scope leaves the depth and g_run alone, and its destructor skips too.
        m_nested = true;
        return;
    }
    // fetch_add returns the old value, so only the Scope that finds 0 makes a Run.
    if (g_depth.fetch_add(1) == 0) {
        {
            const std::lock_guard lock(g_runMutex);
            g_run = std::make_shared<Run>();
        }
        // The observer runs only on the window thread; an outer Scope opened on another thread
        // does not call it.
        if (beginObserver() && OnWindowThread())
            beginObserver()();
    }
}

Scope::~Scope()
{
    if (m_nested)
        return;
    // An old value of 1 means this was the last outer Scope.
    if (g_depth.fetch_sub(1) == 1) {
        {
            const std::lock_guard lock(g_runMutex);
            g_run.reset();
        }
        // The progress returns to unknown and the text is cleared, so the next operation starts
        // blank.
        g_share = -1;
        const std::lock_guard lock(textMutex());
        text().clear();
    }
}

std::shared_ptr<Run> current()
{
    const std::lock_guard lock(g_runMutex);
    return g_run;
}

// The previous binding is kept and restored by the destructor, so nested bindings on one thread
// unwind in order.
OnThisThread::OnThisThread(std::shared_ptr<Run> run) : m_before(std::exchange(t_run, std::move(run))) {}

OnThisThread::~OnThisThread()
{
    t_run = std::move(m_before);
}

bool running()
{
    return g_depth > 0;
}

void requestStop()
{
    if (const std::shared_ptr<Run> run = currentRun()) {
        const std::lock_guard lock(run->mutex);
        run->stop = true;
    }
}

bool stopRequested()
{
    const std::shared_ptr<Run> run = currentRun();
    if (!run)
        return false;
    const std::lock_guard lock(run->mutex);
    // Once written data are committed, a stop is no longer reported.
    return run->stop && !run->committed;
}

bool committing()
{
    const std::shared_ptr<Run> run = currentRun();
    if (!run)
        return false;
    const std::lock_guard lock(run->mutex);
    return run->committing;
}

void beginCommit()
{
    const std::shared_ptr<Run> run = currentRun();
    if (!run)
        return;
    const std::lock_guard lock(run->mutex);
    // The same test as stopRequested(), under the same lock as setting committing, so no stop
    // slips in between.
    if (run->stop && !run->committed)
        throw Cancelled();
    run->committing = true;
}

void endCommit(bool committed)
{
    const std::shared_ptr<Run> run = currentRun();
    if (!run)
        return;
    const std::lock_guard lock(run->mutex);
    run->committing = false;
    // committed stays true once any commit has reported writes.
    run->committed = run->committed || committed;
}

void noteStep()
{
    if (observer())
        observer()();
}

void step()
{
    noteStep();
    if (stopRequested())
        throw Cancelled();
}

void progress(double share, const QString& newText)
{
    // A share of 0.25 is stored as 250000; 1.7 is clamped to 1000000; any negative share becomes
    // -1.
    g_share = share < 0 ? -1 : int(qBound(0.0, share, 1.0) * 1000000);
    if (!newText.isEmpty()) {
        const std::lock_guard lock(textMutex());
        text() = newText;
    }
}

void Part::at(double share, const QString& text) const
{
    // Part{0.5, 1}.at(0.4) reports 0.5 + 0.5 × 0.4 = 0.7, then steps, which may throw Cancelled.
    progress(from + (to - from) * share, text);
    step();
}

void Part::atRow(qint64 done, qint64 total, const QString& text) const
{
    // A total of 0 or less reports 0 instead of dividing by it.
    at(total > 0 ? double(done) / double(total) : 0, text);
}

Part Part::part(qint64 index, qint64 count) const
{
    // A count of 0 or less gives back the whole part.
    if (count <= 0)
        return *this;
    // part(1, 4) of {0, 1} is span(0.25, 0.5).
    return span(double(index) / double(count), double(index + 1) / double(count));
}

Part Part::span(double first, double last) const
{
    return {from + (to - from) * first, from + (to - from) * last};
}

RowProgress Part::rows() const
{
    // The lambda holds its own copy of the Part, so it stays usable after this Part is gone.
    return [part = *this](qint64 done, qint64 total) { part.atRow(done, total); };
}

RowProgress rowSteps(double from, double to)
{
    return Part{from, to}.rows();
}

double fraction()
{
    const int share = g_share;
    // A stored 250000 gives 0.25.
    return share < 0 ? -1.0 : share / 1000000.0;
}

QString progressText()
{
    const std::lock_guard lock(textMutex());
    return text();
}

void setBeginObserver(std::function<void()> observer_)
{
    beginObserver() = std::move(observer_);
}

void setStepObserverForTesting(std::function<void()> observer_)
{
    observer() = std::move(observer_);
}

} // namespace LongOperation
