#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class Ini;
class QWidget;

// Where windows are put and how large they are: the geometry a window stores in the settings file
// and gets back, a dialog's size from its design and texts, centring on the screen, and the
// arithmetic of the main window's layout (screen-density allowance, control-bar rows, status-bar
// panel widths, the busy notice's place), kept apart from the widgets so it can be checked alone.
namespace WindowPlacement
{

// A window at the given place (its frame's top left, as a window's position is) with the given
// inner size, pulled inside the available area of the screen together with its `frame` (the
// title bar and borders a window manager adds; none where there is none): a frame larger than
// the area shrinks to it; a right or bottom edge beyond the area moves the window back by the
// excess, then a left or top edge before the area moves it forward (in this order, so a window
// as large as the area sits at its top left). Returns the place and the inner size.
QRect ClampToScreen(const QRect& wanted, const QRect& available, const QMargins& frame = {});

// The normal-state geometry stored in a settings section (keys width, height, left, top):
// missing size keys, or sizes of 0 or less, take the default size, and a size below `minimum`
// grows to it; missing left/top centre the window in the area; the result is clamped to the
// area with the window's `frame`.
QRect ReadNormalGeometry(const Ini& ini, const QString& section, const QSize& defaultSize,
                         const QRect& available, const QSize& minimum = QSize(), const QMargins& frame = {});

// Resizes and moves the window to its geometry stored in the section, so that the window with
// its frame lies inside the available area of its screen. The window manager tells the frame
// only once the window shows: the first time the window shows with a frame, the window is
// clamped again with it.
void RestoreNormalGeometry(QWidget* window, const Ini& ini, const QString& section, const QSize& defaultSize);
// Stores the window's normal-state geometry in the section (keys width, height, left, top), as
// RestoreNormalGeometry reads it back.
void WriteNormalGeometry(Ini& ini, const QString& section, const QWidget* window);

// Whole percent by which the density exceeds 96 dots per inch: trunc(dpi × 100 / 96) − 100.
int DpiAddedPercent(int dpi);
// A designed width grown by that allowance (whole pixels, truncated).
int ScaleForDpi(int width, int dpiAddedPercent);
// The allowance of the screen the main window opened on, as its start measured it; 0 until then.
int ScreenDpiAddedPercent();
void SetScreenDpiAddedPercent(int percent);

// [okno] stav: "max" opens maximised; "normal", "min" and anything else open normal.
bool StateIsMaximized(const QString& stav);

// The busy notice: 300 × 40 in the middle of the window (halves truncated).
QRect InfoPanelRect(const QSize& outerSize);

// One control-bar item as stored in [panely].
struct Band {
    int index = 0;
    bool visible = true;
    int left = 0;
    int top = 0;
};
// The items grouped into rows: rows by ascending top, items of a row by ascending left (ties
// keep the index order). Each row lists item indexes.
QList<QList<int>> BandRows(QList<Band> bands);

// The places of bars that have none stored (a first start): in index order, each row taking as
// many bars as fit in `rowWidth` with `spacing` between them, a bar wider than that alone in its
// row. `widths` holds each bar's width by index; hidden bars take no room. Each band's left is
// its offset in its row and its top the row's number, as BandRows reads them.
QList<Band> FlowBands(QList<Band> bands, const QList<int>& widths, int rowWidth, int spacing);

} // namespace WindowPlacement

// Puts the window in the middle of the available area of its screen (the primary screen when it
// has none yet), keeping its size.
void CenterOnScreen(QWidget* window);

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
