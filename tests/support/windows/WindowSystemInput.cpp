/*
 * Turns a test's keys and clicks into window-system events queued for asynchronous delivery, so Qt
 * takes them at its next round of events instead of at once. Key clicks get their text from the
 * key and its modifiers and go to the window that has the keyboard. Mouse events go to the given
 * window with both the local and the global position. A click is always a press followed by a
 * release at the same place.
 */
#include "WindowSystemInput.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

namespace
{

using Queued = QWindowSystemInterface::AsynchronousDelivery;

QString textOf(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const char ascii = QTest::keyToAscii(key);
    // Keys with no ASCII form and Control or Alt combinations carry no text; for example, Key_A
    // with Shift gives "A", and with Control an empty text.
    if (!ascii || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return {};
    QString text(QChar::fromLatin1(ascii));
    return modifiers & Qt::ShiftModifier ? text.toUpper() : text;
}

void postKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWindow* window = QGuiApplication::focusWindow();
    // With no focus window the key has nowhere to go, so the test fails instead of losing the
    // input without a trace.
    if (!window) {
        QTest::qFail("no window has the keyboard", __FILE__, __LINE__);
        return;
    }
    QWindowSystemInterface::handleKeyEvent<Queued>(window, type, key, modifiers, text);
}

void postMouse(QWindow* window, const QPoint& place, Qt::MouseButtons state, Qt::MouseButton button,
               QEvent::Type type)
{
    QWindowSystemInterface::handleMouseEvent<Queued>(
        window, QPointF(place), QPointF(window->mapToGlobal(place)), state, button, type);
}

} // namespace

void PostKeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const QString text = textOf(key, modifiers);
    postKey(QEvent::KeyPress, key, modifiers, text);
    postKey(QEvent::KeyRelease, key, modifiers, text);
}

void PostKeyClicks(const QString& text)
{
    for (const QChar c : text) {
        // Each character is sent with its own text and no modifiers, so an upper-case letter keeps
        // its case without a Shift.
        const Qt::Key key = QTest::asciiToKey(c.toLatin1());
        const QString typed(c);
        postKey(QEvent::KeyPress, key, Qt::NoModifier, typed);
        postKey(QEvent::KeyRelease, key, Qt::NoModifier, typed);
    }
}

void PostMousePress(QWindow* window, const QPoint& place, Qt::MouseButton button)
{
    postMouse(window, place, button, button, QEvent::MouseButtonPress);
}

void PostMouseRelease(QWindow* window, const QPoint& place, Qt::MouseButton button)
{
    // The release's button state is empty because the button is already up.
    postMouse(window, place, Qt::NoButton, button, QEvent::MouseButtonRelease);
}

void PostMouseClick(QWindow* window, const QPoint& place, Qt::MouseButton button)
{
    PostMousePress(window, place, button);
    PostMouseRelease(window, place, button);
}
