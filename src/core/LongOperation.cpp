#include "core/LongOperation.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace LongOperation
{

namespace
{

int g_depth = 0;
bool g_stop = false;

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
    if (g_depth++ == 0 && beginObserver())
        beginObserver()();
}

Scope::~Scope()
{
    if (--g_depth == 0)
        g_stop = false;
}

bool run(const std::function<void()>& work)
{
    const Scope operation;
    try {
        work();
    } catch (const Cancelled&) {
        return false;
    }
    return true;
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

void keepAlive()
{
    if (observer())
        observer()();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void step()
{
    keepAlive();
    if (g_stop)
        throw Cancelled();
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
