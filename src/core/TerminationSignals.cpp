#include "core/TerminationSignals.h"

#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <QSocketNotifier>

namespace TerminationSignals
{

namespace
{

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_sockets[2] = {-1, -1}; // [0] is written by the handler, [1] read by the event loop
// The same for the thread of whenReceivedElsewhere(): [0] written by the handler, [1] read there.
int g_elsewhere[2] = {-1, -1};
// Set by the handler itself: lock-free, so safe there.
std::atomic<bool> g_received{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct Reader {
    QSocketNotifier* notifier = nullptr;
    std::function<void(int)> onSignal;
};

Reader& reader()
{
    static Reader instance;
    return instance;
}

void handler(int signal)
{
    const int saved = errno;
    g_received = true;
    const char byte = static_cast<char>(signal);
    // Nothing to do when a pipe is full: a signal is already waiting to be read.
    [[maybe_unused]] ssize_t written = ::write(g_sockets[0], &byte, 1);
    if (g_elsewhere[0] >= 0)
        written = ::write(g_elsewhere[0], &byte, 1);
    errno = saved;
}

void setHandlers()
{
    struct sigaction action {
    };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

void readSignal()
{
    char byte = 0;
    if (::read(g_sockets[1], &byte, 1) != 1)
        return;
    if (reader().onSignal)
        reader().onSignal(static_cast<unsigned char>(byte));
}

} // namespace

void install(std::function<void(int)> onSignal)
{
    reader().onSignal = std::move(onSignal);
    if (g_sockets[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_sockets) != 0)
            return;
        reader().notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read);
        QObject::connect(reader().notifier, &QSocketNotifier::activated, [] { readSignal(); });
    }
    setHandlers();
}

void reassert()
{
    if (g_sockets[0] < 0)
        return;
    for (int signal : kSignals)
        if (!handling(signal)) {
            setHandlers();
            return;
        }
}

bool received()
{
    return g_received;
}

void whenReceivedElsewhere(std::function<void(int)> heard)
{
    if (g_elsewhere[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_elsewhere) != 0)
        return;
    // The thread reads until the process ends.
    std::thread([heard = std::move(heard)] {
        for (;;) {
            char byte = 0;
            const ssize_t got = ::read(g_elsewhere[1], &byte, 1);
            if (got == 1)
                heard(static_cast<unsigned char>(byte));
            else if (got == 0 || errno != EINTR)
                return;
        }
    }).detach();
}

void resetForTesting()
{
    g_received = false;
}

bool handling(int signal)
{
    struct sigaction current {
    };
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler == handler;
}

} // namespace TerminationSignals
