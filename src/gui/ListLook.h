#pragma once

#include <functional>

#include <QFont>
#include <QString>

class QAbstractItemView;
class QColor;
class QTreeView;
class QTreeWidget;

// The look every list takes from the settings: grid lines ([obecne] Mrizka), the font size
// (VelikostPisma) and, for lists that have them, odd rows in their own colour (BarevneRadky,
// BarvaRadku). Applying it again follows changed settings.
void ApplyListLook(QTreeView* view, bool colouredRows);

// The same look read afresh whenever a row is drawn, so a changed setting shows at the next
// repaint without applying anything again: the odd rows (second, fourth, ...) get BarvaRadku
// while BarevneRadky is on and the window colour otherwise; cells take the font size (row
// heights follow at the list's next layout).
void FollowListLook(QTreeView* view, bool colouredRows);

// Both looks keep every cell's text readable on its fill: a text colour (the list's own or one a
// model gives) with less contrast than ListTextContrast() against the cell's fill (a row colour,
// a model's background, the list's base) is drawn lighter or darker (ReadableOn).

// The least contrast ratio list texts keep against their fill; the visual style in force sets it.
double ListTextContrast();
void SetListTextContrast(double ratio);

// The contrast ratio of two colours as the web accessibility guidelines define it, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// `text` when it has `minimum` contrast against `background`; otherwise the same hue made lighter
// or darker (towards white or black, whichever contrasts more with the background) just enough,
// or white or black themselves when even they fall short.
QColor ReadableOn(const QColor& text, const QColor& background, double minimum);

// The font a list's cells are drawn in: the view's own, at the settings' size where the list
// follows them (FollowListLook).
QFont ListCellFont(const QAbstractItemView* view);

// The width a column of `view` needs to show `text` whole in one of its cells: the text in the
// cells' font and the style's margins around it.
int CellWidthFor(const QAbstractItemView* view, const QString& text);

// The width a column of `list` needs for its widest cell among the top-level rows, as
// CellWidthFor, each cell in its own font where it has one (a bold total).
int WidestCellWidth(const QTreeWidget* list, int column);
// The same for `count` texts of a model's column in the cells' own font; text(i) gives each.
int WidestTextWidth(const QAbstractItemView* view, qsizetype count,
                    const std::function<QString(qsizetype)>& text);

// The least width a list keeps usable at: its columns' captions side by side, up to this.
constexpr int kLeastListWidth = 200;

// A list never narrower than its shown columns' captions side by side (up to kLeastListWidth),
// its frame and a scroll bar, however small its window: called again when its captions change.
void FitListLeastWidthToCaptions(QTreeView* view);

// A list never narrower than its first `columns` columns as wide as they are now, with its frame
// and a scroll bar: the figure a list is about stays in view however small its window. Called
// again when those columns change width.
void KeepFirstColumnsInView(QTreeView* view, int columns);

// The width a column needs for its widest date as the program writes dates (the short date
// format; with `timeFormat` given, a blank and the time in it), as CellWidthFor. A column of
// dates is made at least this wide, so no date is ever cut.
int DateCellWidth(const QAbstractItemView* view, const QString& timeFormat = QString());

// Lists whose last column holds free text (a description, a note) longer than the window is wide:
// that column takes the room the other columns leave and wraps its texts, each row as high as
// its text needs, so every text shows whole without a horizontal scroll bar.
void WrapLastColumn(QTreeView* view);

// Widens `column` of `view` to show its header caption whole (never narrows it).
void FitColumnToCaption(QTreeView* view, int column);
