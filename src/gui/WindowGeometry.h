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

// A window's least size from its layout, so that every text of the current language shows whole.
// Texts and shown controls may have changed since the layouts last counted (a hidden page's
// layouts keep their old measures until renewed): every layout of the window counts afresh.
void RenewLayouts(QWidget* window);
// What the window's layout needs, counted afresh (RenewLayouts); empty without a layout.
QSize LayoutNeeds(QWidget* window);
// A resizable window's least size: the designed one, raised to what its layout needs. Called
// again whenever texts or the visible controls change.
void KeepMinimumSize(QWidget* window, QSize designed);
// A dialog of one size only: the designed size, raised to what its layout needs.
void KeepFixedSize(QWidget* window, QSize designed);
