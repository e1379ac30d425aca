#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QWidget;

// Whether a window shows every text whole. A text is cut when its width (or height) in its
// widget's font exceeds the room the style gives it inside the widget:
// - buttons, check boxes and radio buttons: their text (and icon) in the contents rectangle;
// - labels: their text in the contents rectangle; a wrapped label needs the height it asks for;
// - combo boxes: every item's text in the edit field; spin boxes and date fields: the shown value;
// - group boxes: their title; tab bars: every tab's text within its tab, every tab within the bar;
// - text fields: one line's height;
// - lists (tree, table and list views): every column whose texts are all dates (and times) or
//   all numbers fits its widest text.
// Only what is visible counts; pages of tab widgets and stacked widgets are checked each in
// turn. Every problem names the widget (object name, else class and its parent's name), the
// text and the room it needs and has.
QStringList CutTexts(QWidget* window);

// Checks `window` as it opens (its default size) and shrunk to its minimum size; each problem
// is prefixed with "<windowName> [<language>, default|minimum]". The window is shown first when
// it is not; it is left at its minimum size.
QStringList CutTextsAtDefaultAndMinimum(QWidget* window, const QString& windowName, const QString& language);

// The languages every window is checked in.
inline const QStringList kWindowFitLanguages{QStringLiteral("english"), QStringLiteral("czech")};
