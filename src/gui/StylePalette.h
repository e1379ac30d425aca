#pragma once

#include <optional>

#include <QPalette>
#include <QString>
#include <QStringList>

// The program's own colour palettes, shipped as data: one INI file per palette in the folder
// "styles/" of the shipped data, its name (the stored style name, the same in every language) being the
// file's base name. A file holds
//   [Palette]   ListTextContrast: the least contrast ratio list texts keep against their row's
//               fill under this palette (ReadableOn), default 4.5; IconTheme: the icon theme
//               whose pictures show on these colours (none: the icon theme stays);
//   [Colours]   every colour role of QPalette (Window=#rrggbb, ...), for all colour groups;
//   [Active], [Inactive], [Disabled]: roles whose colour differs in that group.
// Role names match without regard to case.
struct StylePalette {
    QPalette palette;
    double listTextContrast = 4.5;
    QString iconTheme;
};

// The names of the palette files of that folder ("*.ini"), sorted without regard to case.
QStringList StylePaletteNames();
// The file of the palette `name`, matched without regard to case; empty when there is none.
QString StylePalettePath(const QString& name);
// The palette of a file; none when the file is missing or unreadable, lacks a role of
// [Colours], or names an unknown role or a colour that is no colour (`error` says which).
std::optional<StylePalette> ReadStylePalette(const QString& path, QString* error = nullptr);
