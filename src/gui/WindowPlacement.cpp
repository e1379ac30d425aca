#include "gui/WindowPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include "core/Ini.h"

namespace WindowPlacement
{

namespace
{

// One edge's start: the far edge pulled back inside, then the near edge (in 64 bits: a stored
// place may be as large as an integer goes).
int clampStart(int start, int length, int areaStart, int areaLength)
{
    qint64 placed = start;
    if (placed + length > qint64(areaStart) + areaLength)
        placed = qint64(areaStart) + areaLength - length;
    return int(std::max<qint64>(placed, areaStart));
}

int storedLength(const Ini& ini, const QString& section, const QString& key, int defaultLength, int least)
{
    const int stored = ini.ReadInteger(section, key, defaultLength);
    return std::max(stored > 0 ? stored : defaultLength, least);
}

} // namespace

QRect ClampToScreen(const QRect& wanted, const QRect& available)
{
    const int width = std::min(wanted.width(), available.width());
    const int height = std::min(wanted.height(), available.height());
    return QRect(clampStart(wanted.x(), width, available.x(), available.width()),
                 clampStart(wanted.y(), height, available.y(), available.height()), width, height);
}

QRect ReadNormalGeometry(const Ini& ini, const QString& section, const QSize& defaultSize,
                         const QRect& available, const QSize& minimum)
{
    const int width =
        storedLength(ini, section, QStringLiteral("width"), defaultSize.width(), minimum.width());
    const int height =
        storedLength(ini, section, QStringLiteral("height"), defaultSize.height(), minimum.height());
    const int left =
        ini.ReadInteger(section, QStringLiteral("left"), available.x() + available.width() / 2 - width / 2);
    const int top =
        ini.ReadInteger(section, QStringLiteral("top"), available.y() + available.height() / 2 - height / 2);
    return ClampToScreen(QRect(left, top, width, height), available);
}

void RestoreNormalGeometry(QWidget* window, const Ini& ini, const QString& section, const QSize& defaultSize)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect placed = ReadNormalGeometry(ini, section, defaultSize, available, window->minimumSize());
    window->resize(placed.size());
    window->move(placed.topLeft());
}

void WriteNormalGeometry(Ini& ini, const QString& section, const QWidget* window)
{
    ini.WriteInteger(section, QStringLiteral("width"), window->width());
    ini.WriteInteger(section, QStringLiteral("height"), window->height());
    ini.WriteInteger(section, QStringLiteral("left"), window->x());
    ini.WriteInteger(section, QStringLiteral("top"), window->y());
}

int DpiAddedPercent(int dpi)
{
    return dpi * 100 / 96 - 100;
}

int ScaleForDpi(int width, int dpiAddedPercent)
{
    return width * (dpiAddedPercent + 100) / 100;
}

bool StateIsMaximized(const QString& stav)
{
    return stav == QLatin1String("max");
}

QRect InfoPanelRect(const QSize& outerSize)
{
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

void CenterOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void RenewLayouts(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout)
        return;
    for (QLayout* inner : window->findChildren<QLayout*>())
        inner->invalidate();
    layout->invalidate();
    layout->activate();
}

QSize LayoutNeeds(QWidget* window)
{
    if (!window->layout())
        return {};
    RenewLayouts(window);
    return window->layout()->totalMinimumSize();
}

void KeepMinimumSize(QWidget* window, QSize designed)
{
    window->setMinimumSize(designed.expandedTo(LayoutNeeds(window)));
}

void KeepFixedSize(QWidget* window, QSize designed)
{
    window->setFixedSize(designed.expandedTo(LayoutNeeds(window)));
}
