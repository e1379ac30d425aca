#include "app/SearchIndexStart.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "store/SearchIndexes.h"

namespace
{

// How long a window that is never painted holds the build back.
constexpr int kReleaseWithoutPaintMilliseconds = 3000;

class FirstPaintRelease : public QObject
{
public:
    explicit FirstPaintRelease(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(kReleaseWithoutPaintMilliseconds, this, &FirstPaintRelease::release);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            // Queued: the paint reaches the screen first.
            QMetaObject::invokeMethod(this, &FirstPaintRelease::release, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_window->removeEventFilter(this);
        SearchIndexes::ReleaseBackgroundBuilds();
        deleteLater();
    }

    QWidget* m_window;
    bool m_released = false;
};

} // namespace

void BuildSearchIndexesAfterFirstPaint(QWidget* window)
{
    new FirstPaintRelease(window);
}
