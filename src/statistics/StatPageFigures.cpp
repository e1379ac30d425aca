#include "statistics/StatPageFigures.h"

#include <utility>

#include <QTimer>
#include <QWidget>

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
    // Queued, so that the window's showing ends first. The figures are read on the worker while
    // this thread paints the frame as the window comes on the screen: waiting for that first
    // paint before the read would only make the figures come later.
    QTimer::singleShot(0, this, &StatPageFigures::computeAwaited);
}

bool StatPageFigures::awaiting() const
{
    return m_awaited && m_window->isVisible();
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
