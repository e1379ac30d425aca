/*
 * Keeps a stack of the windows now opening: a static pointer names the innermost WindowOpening,
 * and each one remembers the one outside it. Construction pushes and destruction pops, so openings
 * must end in the reverse order they began.
 */
#include "gui/WindowOpening.h"

#include <QVariant>
#include <QWidget>

namespace
{

constexpr char kOpensWithoutItsData[] = "vozlogOpensWithoutItsData";

WindowOpening*& innermost()
{
    static WindowOpening* opening = nullptr;
    return opening;
}

} // namespace

WindowOpening::WindowOpening(QWidget* window) : m_window(window), m_outer(innermost())
{
    innermost() = this;
}

WindowOpening::~WindowOpening()
{
    innermost() = m_outer;
}

bool WindowOpening::noteReadFailure()
{
    WindowOpening* opening = innermost();
    // With no window opening, or one marked to open without its data, every failure is shown and
    // nothing is refused.
    if (!opening || opening->m_window->property(kOpensWithoutItsData).toBool())
        return true;
    if (opening->m_refused)
        return false;
    opening->m_refused = true;
    return true;
}

void WindowOpening::opensWithoutItsData(QWidget* window)
{
    window->setProperty(kOpensWithoutItsData, true);
}
