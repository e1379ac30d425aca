#pragma once

#include <functional>
#include <mutex>

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include "core/LongOperation.h"

namespace Fixture
{

// What long work showed at its steps while the record lives: the progress text at each step,
// each text once in a row. The steps run on the worker; read the record after the command.
// `atStep`, when given, runs after the text is noted (on the worker), to stop the work there.
class ProgressRecord
{
public:
    explicit ProgressRecord(std::function<void()> atStep = {})
    {
        LongOperation::setStepObserverForTesting([this, atStep = std::move(atStep)] {
            {
                const std::lock_guard lock(m_mutex);
                const QString text = LongOperation::progressText();
                if (m_texts.isEmpty() || m_texts.last() != text)
                    m_texts << text;
                ++m_steps;
            }
            if (atStep)
                atStep();
        });
    }
    ~ProgressRecord() { LongOperation::setStepObserverForTesting({}); }
    ProgressRecord(const ProgressRecord&) = delete;
    ProgressRecord& operator=(const ProgressRecord&) = delete;

    QStringList texts() const
    {
        const std::lock_guard lock(m_mutex);
        return m_texts;
    }
    int steps() const
    {
        const std::lock_guard lock(m_mutex);
        return m_steps;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_texts;
    int m_steps = 0;
};

// Stops the running work at its first step once half of it is done.
inline void StopAtHalf()
{
    if (LongOperation::fraction() >= 0.5)
        LongOperation::requestStop();
}

// The progress window of long work while it shows.
inline QWidget* VisibleProgressWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("LongWorkProgress") && window->isVisible())
            return window;
    return nullptr;
}

} // namespace Fixture
