#pragma once

#include <QString>
#include <QStringList>

// The visual styles to choose from, by the names stored in [vzhled] styl: "Windows" (the
// platform's default style with its default colours) first, then Qt's other styles, then the
// program's own palettes (StylePaletteNames) that no style's name already takes.
QStringList VisualStyleNames();

// The name a style is shown by in the user's language: the program's own palettes are
// translated, other styles keep their name.
QString VisualStyleCaption(const QString& name);

// Applies a visual style by name, at once, to the whole program. A Qt style and "Windows" (the
// platform's default style) come with their default colours, whatever palette was in force
// before; a palette of the program's own applies over Qt's Fusion style, which draws by the
// palette. A name no style answers to, or a palette file that cannot be read whole, falls back
// to "Windows"; that returns false.
bool ApplyVisualStyle(const QString& name);

// Applies the style stored in [vzhled] styl (default "Windows"): the start's style step, and the
// settings window's closing, which undoes a preview that was not saved.
void ApplyStoredVisualStyle();
