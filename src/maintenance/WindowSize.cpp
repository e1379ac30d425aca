#include "maintenance/WindowSize.h"

#include <QLayout>
#include <QWidget>

namespace Maintenance
{

QSize LayoutNeeds(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout)
        return {};
    // Texts and shown controls may have changed since the layout last counted.
    layout->invalidate();
    layout->activate();
    return layout->totalMinimumSize();
}

void KeepMinimumSize(QWidget* window, QSize designed)
{
    window->setMinimumSize(designed.expandedTo(LayoutNeeds(window)));
}

void KeepFixedSize(QWidget* window, QSize designed)
{
    window->setFixedSize(designed.expandedTo(LayoutNeeds(window)));
}

} // namespace Maintenance
