#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class Ini;

// Where a window stored in the settings file is put back: shared by the main window and the
// windows it restores at start (the trip book).
namespace WindowPlacement
{

// A window of the given size at the given place, pulled back inside the screen: a right or
// bottom edge beyond the screen moves the window back by the excess, then a negative left or
// top becomes 0 (in this order, so a window larger than the screen sits at 0).
QRect ClampToScreen(const QRect& wanted, const QSize& screen);

// The normal-state geometry stored in a settings section (keys width, height, left, top):
// missing size keys take the default size, missing left/top centre the window on the screen;
// the result is clamped to the screen.
QRect ReadNormalGeometry(const Ini& ini, const QString& section, const QSize& defaultSize,
                         const QSize& screen);

} // namespace WindowPlacement
