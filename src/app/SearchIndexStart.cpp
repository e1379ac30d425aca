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
        // A timer of the object's own, which goes with it: a painted window leaves no timer due
        // later, whose event would come in the middle of what the user does by then.
        m_withoutPaint.setSingleShot(true);
        connect(&m_withoutPaint, &QTimer::timeout, this, &FirstPaintRelease::release);
        m_withoutPaint.start(kReleaseWithoutPaintMilliseconds);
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
        m_withoutPaint.stop();
        m_window->removeEventFilter(this);
        SearchIndexes::ReleaseBackgroundBuilds();
        deleteLater();
    }

    QWidget* m_window;
    QTimer m_withoutPaint;
    bool m_released = false;
};

} // namespace

void BuildSearchIndexesAfterFirstPaint(QWidget* window)
{
    new FirstPaintRelease(window);
}
