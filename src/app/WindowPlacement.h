#pragma once

#include <array>

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include "gui/WindowGeometry.h"

// The arithmetic of the main window's layout, kept apart from the widgets so it can be checked
// on its own: placement from the settings file, the screen-density allowance, the control-bar
// rows, the status-bar panel widths and the busy notice's place.
namespace WindowPlacement
{

// Whole percent by which the density exceeds 96 dots per inch: trunc(dpi × 100 / 96) − 100.
int DpiAddedPercent(int dpi);
// A designed width grown by that allowance (whole pixels, truncated).
int ScaleForDpi(int width, int dpiAddedPercent);

// [okno] stav: "max" opens maximised; "normal", "min" and anything else open normal.
bool StateIsMaximized(const QString& stav);

// Status-bar panels 0, 1, 2: 70 %, 15 % and 15 % of the window's outer width, truncated.
std::array<int, 3> StatusPanelWidths(int outerWidth);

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
