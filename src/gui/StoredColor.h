#pragma once

#include <QString>

class QColor;

// Colours as the settings store them (0x00BBGGRR, or a system colour with the high byte 0xFF).

// "#RRGGBB" (upper case) of a stored colour 0x00BBGGRR; a system colour (high byte 0xFF) is
// resolved through the palette first.
QString ColorToHtml(qint32 color);

// Colours as stored (signed 0x00BBGGRR, system colours 0xFF0000NN) and as drawn.
QColor ColorFromStored(qint32 value);
qint32 ColorToStored(const QColor& color);
