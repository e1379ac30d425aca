/*
 * Puts a window stored in the settings back inside a screen of the given size. ReadNormalGeometry
 * reads the size and position, filling in defaults, and passes the rectangle to ClampToScreen,
 * which moves it but never changes its size.
 */
#include "core/WindowGeometry.h"

#include <algorithm>

#include "core/Ini.h"

namespace WindowPlacement
{

QRect ClampToScreen(const QRect& wanted, const QSize& screen)
{
    int left = wanted.x();
    int top = wanted.y();
    const int width = wanted.width();
    const int height = wanted.height();
    // The right and bottom edges are pulled back first, then left and top are raised to 0. On a
    // 1920-wide screen, left 1800 with width 400 moves to 1520, while width 2000 gives -80 and
    // then 0.
    if (left + width > screen.width())
        left = screen.width() - width;
    if (top + height > screen.height())
        top = screen.height() - height;
    left = std::max(left, 0);
    top = std::max(top, 0);
    return QRect(left, top, width, height);
}

QRect ReadNormalGeometry(const Ini& ini, const QString& section, const QSize& defaultSize,
                         const QSize& screen)
{
    const int width = ini.ReadInteger(section, QStringLiteral("width"), defaultSize.width());
    const int height = ini.ReadInteger(section, QStringLiteral("height"), defaultSize.height());
    // A missing left centres the width read above: on a 1920-wide screen, width 800 gives 960 -
    // 400 = 560.
    const int left = ini.ReadInteger(section, QStringLiteral("left"), screen.width() / 2 - width / 2);
    const int top = ini.ReadInteger(section, QStringLiteral("top"), screen.height() / 2 - height / 2);
    return ClampToScreen(QRect(left, top, width, height), screen);
}

} // namespace WindowPlacement
