#include "core/TerminationSignals.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace TerminationSignals
{

namespace
{

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_sockets[2] = {-1, -1}; // [0] is written by the handler, [1] read by the event loop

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
    const char byte = static_cast<char>(signal);
    // Nothing to do when the pipe is full: a signal is already waiting to be read.
    [[maybe_unused]] const ssize_t written = ::write(g_sockets[0], &byte, 1);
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

bool handling(int signal)
{
    struct sigaction current {
    };
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler == handler;
}

} // namespace TerminationSignals
