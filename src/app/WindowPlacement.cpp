/*
 * Integer arithmetic for the main window's layout; each division truncates toward zero.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement
{

int DpiAddedPercent(int dpi)
{
    // For example, 144 dpi gives 14400 / 96 = 150, so 50; below 96 dpi the result is negative.
    return dpi * 100 / 96 - 100;
}

int ScaleForDpi(int width, int dpiAddedPercent)
{
    // The multiplication comes first so that small allowances are kept: 200 at 25 gives 200 × 125
    // / 100 = 250.
    return width * (dpiAddedPercent + 100) / 100;
}

bool StateIsMaximized(const QString& stav)
{
    return stav == QLatin1String("max");
}

std::array<int, 3> StatusPanelWidths(int outerWidth)
{
    // trunc(w × 0.7) and trunc(w × 0.15), computed exactly in integers.
    const int seventy = static_cast<int>(static_cast<long long>(outerWidth) * 70 / 100);
    const int fifteen = static_cast<int>(static_cast<long long>(outerWidth) * 15 / 100);
    return {seventy, fifteen, fifteen};
}

QRect InfoPanelRect(const QSize& outerSize)
{
    // A window narrower than 300 or lower than 40 gets a negative left or top.
    return QRect(outerSize.width() / 2 - 150, outerSize.height() / 2 - 20, 300, 40);
}

QList<QList<int>> BandRows(QList<Band> bands)
{
    std::stable_sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    QList<QList<int>> rows;
    int rowTop = 0;
    for (const Band& band : bands) {
        if (rows.isEmpty() || band.top != rowTop) {
            rows.append(QList<int>());
            rowTop = band.top;
        }
        rows.last().append(band.index);
    }
    return rows;
}

QList<Band> FlowBands(QList<Band> bands, const QList<int>& widths, int rowWidth, int spacing)
{
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.index < b.index; });
    int row = 0;
    int left = 0;
    bool rowEmpty = true;
    for (Band& band : bands) {
        const int width = widths.value(band.index);
        // A visible bar never wraps in an empty row. With widths 100 and 120, rowWidth 200 and
        // spacing 4, 100 + 4 + 120 > 200 moves the second bar to row 1 at left 0.
        if (band.visible && !rowEmpty && left + spacing + width > rowWidth) {
            ++row;
            left = 0;
            rowEmpty = true;
        }
        if (band.visible && !rowEmpty)
            left += spacing;
        band.left = left;
        band.top = row;
        if (band.visible) {
            left += width;
            rowEmpty = false;
        }
    }
    return bands;
}

} // namespace WindowPlacement
