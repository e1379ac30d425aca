/*
 * Makes a background thread attach to a local database and hold that attachment until it is
 * released. start ends any earlier warm-up, resets the two flags and launches the thread. After
 * its attach attempt the thread sets settled and, if it attached, waits on the condition variable
 * for released before it detaches. settle blocks until settled is set; end, and the destructor of
 * the static State at exit, set released, wake the thread and join it.
 */
#include "store/EngineWarmUp.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <ibase.h>

#include "store/FirebirdStatus.h"

namespace EngineWarmUp
{

namespace
{

struct State {
    // A program that ended before its connection was made ends the warm-up here.
    ~State() { release(); }
    void release();

    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    bool settled = false; // the attach has ended, attached or not
    bool released = false;
};

State& state()
{
    static State instance;
    return instance;
}

void State::release()
{
    // With no joinable thread there is nothing to release; after the join this is false again, so
    // a second call does nothing.
    if (!thread.joinable())
        return;
    {
        const std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    thread.join();
}

void attachUntilReleased(const QByteArray& name, const QByteArray& dpb)
{
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    isc_attach_database(status, static_cast<short>(name.size()), name.constData(), &handle,
                        static_cast<short>(dpb.size()), dpb.constData());
    const bool attached = !FirebirdCallFailed(status);
    State& s = state();
    {
        std::unique_lock lock(s.mutex);
        s.settled = true;
        s.changed.notify_all();
        // A failed attach only marks the attach as settled, and the thread ends by itself; release
        // still joins it.
        if (attached)
            s.changed.wait(lock, [&s] { return s.released; });
    }
    if (attached)
        isc_detach_database(status, &handle);
}

} // namespace

void start(const ConnectionParams& params)
{
    end();
    if (!IsLocalDatabaseName(params.databaseName))
        return;
    State& s = state();
    // The flags are reset without the lock because end has already joined the previous thread.
    s.settled = false;
    s.released = false;
    s.thread =
        std::thread(attachUntilReleased, params.databaseName.toUtf8(), AttachmentParameterBlock(params));
}

void settle()
{
    State& s = state();
    if (!s.thread.joinable())
        return;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.settled; });
}

void end()
{
    state().release();
}

} // namespace EngineWarmUp
