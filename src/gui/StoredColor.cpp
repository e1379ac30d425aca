/*
 * Converts colours between the settings' packed integers and QColor: a value whose high byte is
 * 0xFF names a system colour resolved through the application's palette, and any other value is
 * read as blue, green and red bytes from high to low.
 */
#include "gui/StoredColor.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

QString ColorToHtml(qint32 color)
{
    const QColor resolved = ColorFromStored(color);
    // Example: stored 0x000080FF gives red FF, green 80 and blue 00, so "#FF8000"; each part is
    // padded to two hex digits.
    return QStringLiteral("#%1%2%3")
        .arg(resolved.red(), 2, 16, QLatin1Char('0'))
        .arg(resolved.green(), 2, 16, QLatin1Char('0'))
        .arg(resolved.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

namespace
{

// The system colour indexes (COLOR_*) and the palette roles that stand for them here.
QColor systemColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 5:
        return pal.color(QPalette::Base); // window
    case 6:
        return pal.color(QPalette::Shadow); // window frame
    case 8:
    case 7:
        return pal.color(QPalette::Text); // window text, menu text
    case 13:
        return pal.color(QPalette::Highlight);
    case 14:
        return pal.color(QPalette::HighlightedText);
    case 15:
    case 4:
    case 10:
    case 11:
        return pal.color(QPalette::Button); // button face, menu, borders
    case 16:
        return pal.color(QPalette::Mid); // button shadow
    case 17:
        return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18:
    case 9:
    case 19:
        return pal.color(QPalette::ButtonText);
    case 20:
        return pal.color(QPalette::Light);
    case 21:
        return pal.color(QPalette::Dark);
    case 22:
        return pal.color(QPalette::Midlight);
    case 23:
        return pal.color(QPalette::ToolTipText);
    case 24:
        return pal.color(QPalette::ToolTipBase);
    case 26:
        return pal.color(QPalette::Link); // hot light
    default:
        return pal.color(QPalette::Window);
    }
}

} // namespace

QColor ColorFromStored(qint32 value)
{
    const auto v = static_cast<quint32>(value);
    // Only a high byte of exactly 0xFF selects a system colour, chosen by the low byte alone; any
    // other high byte is ignored and the value is read as RGB.
    if ((v & 0xFF000000u) == 0xFF000000u)
        return systemColor(static_cast<int>(v & 0xFFu));
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

qint32 ColorToStored(const QColor& color)
{
    // Alpha is dropped and the high byte stays zero, so the result never names a system colour.
    const quint32 v = static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8) |
                      (static_cast<quint32>(color.blue()) << 16);
    return static_cast<qint32>(v);
}
