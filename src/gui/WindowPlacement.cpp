/*
 * Computes and applies window geometry: stored sizes and places are read from the settings file,
 * then pulled inside the screen's available area. The frame a window manager adds is known only
 * after the window shows, so RestoreNormalGeometry places a window without it and leaves a
 * FrameKeeper child that clamps once more as soon as the frame is told. Alongside sit pure helpers
 * for the main window's layout (density allowance, busy-notice place, control-bar rows and flow)
 * that touch no widget, and the layout-renewing size helpers that dialogs use.
 */
#include "gui/WindowPlacement.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "core/Ini.h"

namespace WindowPlacement
{

namespace
{

// One edge's start: the far edge pulled back inside, then the near edge (in 64 bits: a stored
// place may be as large as an integer goes).
int clampStart(int start, int length, int areaStart, int areaLength)
{
    // Example: start 900, length 300, area 0..1024: 900+300 exceeds 1024, so the start becomes
    // 724; a start of −50 then rises to 0.
    qint64 placed = start;
    if (placed + length > qint64(areaStart) + areaLength)
        placed = qint64(areaStart) + areaLength - length;
    return int(std::max<qint64>(placed, areaStart));
}

int storedLength(const Ini& ini, const QString& section, const QString& key, int defaultLength, int least)
{
    const int stored = ini.ReadInteger(section, key, defaultLength);
    // A stored 0 or a negative value falls back to the default; either result then rises to
    // `least` (an empty QSize gives −1, which raises nothing).
    return std::max(stored > 0 ? stored : defaultLength, least);
}

} // namespace

QRect ClampToScreen(const QRect& wanted, const QRect& available, const QMargins& frame)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    // The outer size is the inner size plus the frame, shrunk to the area; the inner size returned
    // is that outer size less the frame, at least 1.
    const int outerWidth = int(std::min<qint64>(qint64(wanted.width()) + frameWidth, available.width()));
    // Example: inner height 760, frame 30 top and 8 bottom, area height 768: outer 798 shrinks to
    // 768, so the inner height returned is 730.
    const int outerHeight = int(std::min<qint64>(qint64(wanted.height()) + frameHeight, available.height()));
    return QRect(clampStart(wanted.x(), outerWidth, available.x(), available.width()),
                 clampStart(wanted.y(), outerHeight, available.y(), available.height()),
                 std::max(outerWidth - frameWidth, 1), std::max(outerHeight - frameHeight, 1));
}

QRect ReadNormalGeometry(const Ini& ini, const QString& section, const QSize& defaultSize,
                         const QRect& available, const QSize& minimum, const QMargins& frame)
{
    const int width =
        storedLength(ini, section, QStringLiteral("width"), defaultSize.width(), minimum.width());
    const int height =
        storedLength(ini, section, QStringLiteral("height"), defaultSize.height(), minimum.height());
    // The default left centres the window: area x 0, width 1920, window 800 gives 960 − 400 = 560.
    const int left =
        ini.ReadInteger(section, QStringLiteral("left"), available.x() + available.width() / 2 - width / 2);
    const int top =
        ini.ReadInteger(section, QStringLiteral("top"), available.y() + available.height() / 2 - height / 2);
    return ClampToScreen(QRect(left, top, width, height), available, frame);
}

namespace
{

QRect availableArea(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a fixed area of that size is used so placing still has bounds.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The title bar and borders around the window, as far as the window manager has told them.
QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    // A hidden window gives no margins, so callers treat a null result as the frame not being
    // known yet.
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

// Waits for the window to show with its frame, then pulls it inside the screen with that frame,
// once: later moves are the user's. The window manager tells the frame a moment after the window
// maps, with no event of its own: the window is asked again at its moves and for a short while
// after it shows.
class FrameKeeper : public QObject
{
public:
    static constexpr const char* kName = "vozlog_frame_keeper";

    FrameKeeper(QWidget* window, QSize placed) : QObject(window), m_window(window), m_placed(placed)
    {
        // The name lets RestoreNormalGeometry find an existing keeper among the window's direct
        // children instead of adding a second one.
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
        m_poll.setInterval(50);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (++m_polls > kPolls)
                finish();
            else
                check();
        });
    }

    // The window was placed again, at this size.
    void placedAgain(QSize placed) { m_placed = placed; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // Each showing restarts the count, so the polling window runs again if the window is
            // hidden and shown before the keeper has finished.
            m_polls = 0;
            m_poll.start();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            check();
            break;
        default:
            break;
        }
        // Only watches; every event still reaches the window.
        return false;
    }

private:
    static constexpr int kPolls = 60; // three seconds

    void check()
    {
        // A hidden, maximised, minimised or full-screen window is left alone and asked again
        // later.
        if (!m_window->isVisible() || m_window->windowState() != Qt::WindowNoState)
            return;
        if (m_window->size() != m_placed) {
            finish(); // sized since by someone else: theirs to keep
            return;
        }
        const QMargins frame = frameOf(m_window);
        // No frame told yet: wait for the next move, resize, activation or poll.
        if (frame.isNull())
            return;
        // framePosition is the frame's top left, the place ClampToScreen expects.
        const QRect wanted(m_window->windowHandle()->framePosition(), m_window->size());
        const QRect placed = ClampToScreen(wanted, availableArea(m_window), frame);
        // Finished before resizing and moving, so the events those cause come back through no
        // keeper.
        finish();
        if (placed != wanted) {
            m_window->resize(placed.size());
            m_window->move(placed.topLeft());
        }
    }
    void finish()
    {
        m_poll.stop();
        m_window->removeEventFilter(this);
        // deleteLater, since finish can run from within this object's own timer slot or event
        // filter.
        deleteLater();
    }

    QWidget* m_window;
    QSize m_placed;
    QTimer m_poll;
    int m_polls = 0;
};

} // namespace

void RestoreNormalGeometry(QWidget* window, const Ini& ini, const QString& section, const QSize& defaultSize)
{
    // A visible window already has its frame told and is clamped with it at once; a hidden one is
    // clamped without a frame first.
    const QMargins frame = window->isVisible() ? frameOf(window) : QMargins();
    const QRect placed =
        ReadNormalGeometry(ini, section, defaultSize, availableArea(window), window->minimumSize(), frame);
    window->resize(placed.size());
    window->move(placed.topLeft());
    // With the frame already counted nothing is left to wait for.
    if (!frame.isNull())
        return;
    if (auto* keeper = static_cast<FrameKeeper*>(
            window->findChild<QObject*>(QLatin1String(FrameKeeper::kName), Qt::FindDirectChildrenOnly)))
        keeper->placedAgain(window->size());
    else
        new FrameKeeper(window, window->size());
}

void WriteNormalGeometry(Ini& ini, const QString& section, const QWidget* window)
{
    ini.WriteInteger(section, QStringLiteral("width"), window->width());
    ini.WriteInteger(section, QStringLiteral("height"), window->height());
    // A top-level widget's x and y are its frame's top left, the same place ReadNormalGeometry
    // gives back.
    ini.WriteInteger(section, QStringLiteral("left"), window->x());
    ini.WriteInteger(section, QStringLiteral("top"), window->y());
}

int DpiAddedPercent(int dpi)
{
    // Example: 120 dpi gives 12000 / 96 = 125, so 25; 96 gives 0; integer division truncates
    // toward zero.
    return dpi * 100 / 96 - 100;
}

int ScaleForDpi(int width, int dpiAddedPercent)
{
    // Example: width 101 with 25 gives 12625 / 100 = 126.
    return width * (dpiAddedPercent + 100) / 100;
}

namespace
{
int screenDpiAddedPercent = 0;
} // namespace

int ScreenDpiAddedPercent()
{
    return screenDpiAddedPercent;
}

void SetScreenDpiAddedPercent(int percent)
{
    screenDpiAddedPercent = percent;
}

bool StateIsMaximized(const QString& stav)
{
    // Exact and case-sensitive: "Max" opens normal.
    return stav == QLatin1String("max");
}

QRect InfoPanelRect(const QSize& outerSize)
{
    // Example: an 800 × 600 window gives the rectangle at 250, 280, 300 wide and 40 high.
    return QRect(outerSize.width() / 2 - 150, outerSize.height() / 2 - 20, 300, 40);
}

QList<QList<int>> BandRows(QList<Band> bands)
{
    // A stable sort, so bands of equal top and left keep their incoming order.
    std::stable_sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    QList<QList<int>> rows;
    int rowTop = 0;
    for (const Band& band : bands) {
        // The empty check starts the first row whatever its top, so the initial rowTop of 0 does
        // not matter. Example: (index 1, top 0, left 50), (2, 0, 0), (0, 1, 0) give rows [2, 1]
        // and [0]; no bands give no rows.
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
        // An index beyond `widths` counts as width 0.
        const int width = widths.value(band.index);
        // Example, row width 300, spacing 4, widths 200, 150, 80: bar 0 at 0 in row 0; bar 1 needs
        // 200 + 4 + 150 = 354, so it opens row 1 at 0; bar 2 needs 150 + 4 + 80 = 234 and goes to
        // 154 in row 1. A first bar in a row is never moved on, however wide.
        if (band.visible && !rowEmpty && left + spacing + width > rowWidth) {
            ++row;
            left = 0;
            rowEmpty = true;
        }
        if (band.visible && !rowEmpty)
            left += spacing;
        // A hidden bar takes the current place but leaves left and rowEmpty unchanged, so the next
        // visible bar lands at the same place.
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
    // With no screen at all the window stays where it is.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Centres the widget's own size; any frame is left out of the sum.
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void RenewLayouts(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout)
        return;
    // Inner layouts are invalidated first so the outer layout's activate counts their sizes afresh
    // rather than from cached hints.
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
    // The total minimum includes the layout's margins.
    return window->layout()->totalMinimumSize();
}

void KeepMinimumSize(QWidget* window, QSize designed)
{
    // expandedTo raises each dimension on its own: designed 400 × 300 with needs 350 × 320 gives
    // 400 × 320.
    window->setMinimumSize(designed.expandedTo(LayoutNeeds(window)));
}

void KeepFixedSize(QWidget* window, QSize designed)
{
    window->setFixedSize(designed.expandedTo(LayoutNeeds(window)));
}
