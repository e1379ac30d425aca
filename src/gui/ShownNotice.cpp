/*
 * Reports a window's first paint to whatever reads the file descriptor named by an environment
 * variable. NotifyWhenFirstPainted takes the variable out of the environment, marks the descriptor
 * close-on-exec and attaches a FirstPaintWatcher. At the first Paint event, the watcher removes
 * its filter and queues report, which writes the line, closes the descriptor and deletes the
 * watcher.
 */
#include "gui/ShownNotice.h"

#include <fcntl.h>
#include <unistd.h>

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace
{

constexpr const char* kVariable = "VOZLOG_SHOWN_FD";

class FirstPaintWatcher : public QObject
{
public:
    // Parented to the window, the watcher goes with the window if no paint ever comes.
    FirstPaintWatcher(QWidget* window, int fd) : QObject(window), m_window(window), m_fd(fd)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            // Queued: it runs once the whole window has been painted and flushed to the screen.
            QMetaObject::invokeMethod(this, &FirstPaintWatcher::report, Qt::QueuedConnection);
        }
        // The filter never consumes the event, so painting goes on as usual.
        return false;
    }

private:
    void report()
    {
        static const char line[] = "shown\n";
        [[maybe_unused]] const ssize_t written = ::write(m_fd, line, sizeof line - 1);
        ::close(m_fd);
        deleteLater();
    }

    QWidget* m_window;
    int m_fd;
};

} // namespace

void NotifyWhenFirstPainted(QWidget* window)
{
    const QByteArray value = qgetenv(kVariable);
    if (value.isEmpty())
        return;
    // The variable is removed before parsing, so even an unusable value is gone.
    qunsetenv(kVariable);
    bool ok = false;
    const int fd = value.toInt(&ok);
    // A value that is not a number, a negative one, or a descriptor that fcntl rejects means
    // nothing is watched.
    if (!ok || fd < 0 || ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0)
        return;
    new FirstPaintWatcher(window, fd);
}
