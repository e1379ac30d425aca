#pragma once

#include <QSize>

class QWidget;

namespace Maintenance
{

// What the window's layout needs to show every text whole: its texts in the current language
// and the controls now visible.
QSize LayoutNeeds(QWidget* window);

// A resizable window's least size: the designed one, raised to what its layout needs. Call it
// again whenever texts or the visible controls change.
void KeepMinimumSize(QWidget* window, QSize designed);

// A dialog of one size only: the designed size, raised to what its layout needs.
void KeepFixedSize(QWidget* window, QSize designed);

} // namespace Maintenance
