#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Keys as the keyboard gives them. `control` gets the focus, its window becomes the active window,
// and the key goes to the window's handle: from there the window passes it to its focus widget,
// which leaves what it does not use to its parents, as with a real keyboard. So shortcuts, event
// filters, a window's key preview, focus and modal blocking all take part. A control inside an
// open pop-up (a drop-down list, a menu) is left as it is: the key goes to the pop-up, where its
// own focus takes it. The test fails when the window is not shown or cannot be made active.
void KeyClick(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void KeyPress(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A release alone, as when the press went to another window (one it closed).
void KeyRelease(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key held down in `control` until the keyboard repeats it `repeats` times, then let go: the
// press, each repeat as a release and a press marked as repeated, and the last release, each where
// the keyboard is then.
void KeyHeld(QWidget* control, Qt::Key key, int repeats);
// `text` typed into `control`, one key click per character.
void KeyClicks(QWidget* control, const QString& text);
