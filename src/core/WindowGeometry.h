#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class Ini;
class QWidget;

// Where a window stored in the settings file is put back: shared by the main window and the
// windows it restores at start (the trip book).
namespace WindowPlacement
{

// A window of the given size at the given place, pulled inside the available area of the
// screen: a size larger than the area shrinks to it; a right or bottom edge beyond the area moves
// the window back by the excess, then a left or top edge before the area moves it forward (in
// this order, so a window as large as the area sits at its top left).
QRect ClampToScreen(const QRect& wanted, const QRect& available);

// The normal-state geometry stored in a settings section (keys width, height, left, top):
// missing size keys, or sizes of 0 or less, take the default size, and a size below `minimum`
// grows to it; missing left/top centre the window in the area; the result is clamped to the
// area.
QRect ReadNormalGeometry(const Ini& ini, const QString& section, const QSize& defaultSize,
                         const QRect& available, const QSize& minimum = QSize());

// Resizes and moves the window to its geometry stored in the section, inside the available area
// of its screen.
void RestoreNormalGeometry(QWidget* window, const Ini& ini, const QString& section, const QSize& defaultSize);

} // namespace WindowPlacement
