/*
 * A spin box that accepts typed months up to 999 but keeps arrow steps within 0 to kArrowMaximum.
 */
#include "maintenance/EditFields.h"

#include <algorithm>

#include <QLineEdit>

namespace Maintenance
{

MonthSpinBox::MonthSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 999);
    setValue(12);
}

void MonthSpinBox::stepBy(int steps)
{
    // For example, a typed 500 stepped up by 1 becomes 240, not 501.
    setValue(std::clamp(value() + steps, 0, kArrowMaximum));
}

QAbstractSpinBox::StepEnabled MonthSpinBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (value() > 0)
        enabled |= StepDownEnabled;
    // Above the maximum, which only typing reaches, the up arrow is disabled while the down arrow
    // stays enabled.
    if (value() < kArrowMaximum)
        enabled |= StepUpEnabled;
    return enabled;
}

} // namespace Maintenance
