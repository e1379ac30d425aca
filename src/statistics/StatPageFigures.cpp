#include "statistics/StatPageFigures.h"

#include <utility>

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "core/LongOperation.h"
#include "gui/Acting.h"
#include "statistics/StatRows.h"

namespace Statistics
{

StatPageFigures::StatPageFigures(QWidget* window, bool& tankNoticeShown,
                                 std::function<void()> computePageOnTop)
    : QObject(window), m_window(window), m_tankNoticeShown(tankNoticeShown),
      m_computePageOnTop(std::move(computePageOnTop))
{
}

void StatPageFigures::await()
{
    m_awaited = true;
    QWindow* window = m_window->windowHandle();
    if (window && window != m_exposeWatched) {
        window->installEventFilter(this);
        m_exposeWatched = window;
    }
    if (window && window->isExposed())
        QTimer::singleShot(0, this, &StatPageFigures::computeAwaited);
}

bool StatPageFigures::awaiting() const
{
    return m_awaited && m_window->isVisible();
}

bool StatPageFigures::eventFilter(QObject* watched, QEvent* event)
{
    // Queued, so that the expose paints the frame before the work begins.
    if (watched == m_exposeWatched && event->type() == QEvent::Expose && m_awaited &&
        m_exposeWatched->isExposed())
        QTimer::singleShot(0, this, &StatPageFigures::computeAwaited);
    return QObject::eventFilter(watched, event);
}

void StatPageFigures::computeAwaited()
{
    if (!m_awaited || !m_window->isVisible())
        return;
    if (LongOperation::running()) {
        // Other long work runs and its event loop brought us here: the figures follow it.
        constexpr int kRetryMilliseconds = 50;
        QTimer::singleShot(kRetryMilliseconds, this, &StatPageFigures::computeAwaited);
        return;
    }
    m_computePageOnTop();
}

bool StatPageFigures::compute(const std::function<void(bool& tankNoticeShown)>& work,
                              const std::function<void()>& stopped)
{
    m_awaited = false;
    // Counted on the window, where the end-to-end suite reads it: quick changes of the filters
    // must settle into one computation, not one for each.
    m_window->setProperty("figuresComputed", m_window->property("figuresComputed").toInt() + 1);
    bool tankNoticeShown = m_tankNoticeShown;
    switch (Acting::Run(
                QStringLiteral("CantObtainData"), [&] { work(tankNoticeShown); },
                Acting::AsLongWork{m_window, Dlg("ReadingData")})
                .outcome) {
    case Acting::Outcome::Done:
        break;
    case Acting::Outcome::Stopped:
        // Half of the figures, or figures of the filters before, would mislead.
        stopped();
        return false;
    case Acting::Outcome::Failed:
        return false;
    }
    m_tankNoticeShown = tankNoticeShown;
    return true;
}

} // namespace Statistics
