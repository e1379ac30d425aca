#include "core/LongOperation.h"

#include <atomic>
#include <mutex>

#include <QString>

#include "core/WindowThread.h"

namespace LongOperation
{

namespace
{

std::atomic<int> g_depth{0};
std::atomic<bool> g_stop{false};
// The share done, in millionths; below 0 while unknown.
std::atomic<int> g_share{-1};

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

Scope::Scope()
{
    if (g_depth.fetch_add(1) == 0 && beginObserver() && OnWindowThread())
        beginObserver()();
}

Scope::~Scope()
{
    if (g_depth.fetch_sub(1) == 1) {
        g_stop = false;
        g_share = -1;
        const std::lock_guard lock(textMutex());
        text().clear();
    }
}

bool running()
{
    return g_depth > 0;
}

void requestStop()
{
    if (g_depth > 0)
        g_stop = true;
}

bool stopRequested()
{
    return g_stop;
}

void noteStep()
{
    if (observer())
        observer()();
}

void step()
{
    noteStep();
    if (g_stop)
        throw Cancelled();
}

void progress(double share, const QString& newText)
{
    g_share = share < 0 ? -1 : int(qBound(0.0, share, 1.0) * 1000000);
    if (!newText.isEmpty()) {
        const std::lock_guard lock(textMutex());
        text() = newText;
    }
}

void Part::at(double share, const QString& text) const
{
    progress(from + (to - from) * share, text);
    step();
}

void Part::atRow(qint64 done, qint64 total, const QString& text) const
{
    at(total > 0 ? double(done) / double(total) : 0, text);
}

Part Part::part(qint64 index, qint64 count) const
{
    if (count <= 0)
        return *this;
    return span(double(index) / double(count), double(index + 1) / double(count));
}

Part Part::span(double first, double last) const
{
    return {from + (to - from) * first, from + (to - from) * last};
}

RowProgress Part::rows() const
{
    return [part = *this](qint64 done, qint64 total) { part.atRow(done, total); };
}

RowProgress rowSteps(double from, double to)
{
    return Part{from, to}.rows();
}

double fraction()
{
    const int share = g_share;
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
