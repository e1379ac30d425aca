#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QWindow;

// Input as the window system hands it to the program: queued, and taken by Qt at its next round of
// events, as a platform plug-in gives what comes from the keyboard and the mouse. Unlike QTest's own
// input, which Qt delivers on the spot, this passes the program's input rule (gui/HeldInput), so a
// test sees what a user's keys and clicks come to while a window is opening or long work runs.
//
// Keys go to the window that has the keyboard in the window system when they are given (the active
// window: a window just shown gets the keyboard only once the window system has activated it);
// buttons to the window and place given.
void PostKeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// `text` typed, one key click per character.
void PostKeyClicks(const QString& text);
void PostMouseClick(QWindow* window, const QPoint& place, Qt::MouseButton button = Qt::LeftButton);
void PostMousePress(QWindow* window, const QPoint& place, Qt::MouseButton button = Qt::LeftButton);
void PostMouseRelease(QWindow* window, const QPoint& place, Qt::MouseButton button = Qt::LeftButton);
