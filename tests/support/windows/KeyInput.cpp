#include "KeyInput.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace
{

// The window handle a key for `control` goes to, with `control` focused in the active window;
// null (and the test failed) when that cannot be.
QWindow* windowTaking(QWidget* control)
{
    if (!control) {
        QTest::qFail("no control to take the key", __FILE__, __LINE__);
        return nullptr;
    }
    QWidget* window = control->window();
    if (!window->isVisible() || !window->windowHandle()) {
        QTest::qFail(qPrintable(QStringLiteral("the window of %1 is not shown").arg(control->objectName())),
                     __FILE__, __LINE__);
        return nullptr;
    }
    // An open pop-up has the keyboard to itself and gives the key to its own focus.
    if (window->windowType() == Qt::Popup)
        return window->windowHandle();
    control->setFocus(Qt::OtherFocusReason);
    if (QApplication::activeWindow() != window) {
        // The window system may still count a window as its focus after a window above it closed,
        // and then sees nothing to do in its activation: the widgets are told directly as well.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window)) {
            QTest::qFail(
                qPrintable(
                    QStringLiteral("the window of %1 did not become active").arg(control->objectName())),
                __FILE__, __LINE__);
            return nullptr;
        }
    }
    if (!control->hasFocus() && !(control == window && !window->focusWidget())) {
        QTest::qFail(qPrintable(QStringLiteral("%1 did not take the focus").arg(control->objectName())),
                     __FILE__, __LINE__);
        return nullptr;
    }
    return window->windowHandle();
}

} // namespace

void KeyPress(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWindow* window = windowTaking(control))
        QTest::keyPress(window, key, modifiers);
}

void KeyRelease(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWindow* window = windowTaking(control))
        QTest::keyRelease(window, key, modifiers);
}

void KeyClick(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QPointer<QWindow> window = windowTaking(control);
    if (!window)
        return;
    QTest::keyPress(window, key, modifiers);
    // A press that closed its window (Esc, Enter in a dialog) has its release delivered where the
    // keyboard is now: the window that is active then, or none.
    if (!window || !window->isVisible())
        window = QGuiApplication::focusWindow();
    if (window && window->isVisible())
        QTest::keyRelease(window, key, modifiers);
}

void KeyHeld(QWidget* control, Qt::Key key, int repeats)
{
    QPointer<QWindow> window = windowTaking(control);
    const auto send = [&window, key](bool press, bool repeat) {
        if (!window || !window->isVisible())
            window = QGuiApplication::focusWindow();
        if (window && window->isVisible())
            QTest::simulateEvent(window, press, key, Qt::NoModifier, QString(), repeat);
    };
    if (!window)
        return;
    send(true, false);
    for (int i = 0; i < repeats; ++i) {
        send(false, true);
        send(true, true);
    }
    send(false, false);
}

void KeyClicks(QWidget* control, const QString& text)
{
    QPointer<QWindow> window = windowTaking(control);
    for (const QChar character : text) {
        if (!window)
            return;
        const char latin1 = character.toLatin1();
        const auto key = latin1 ? Qt::Key(QTest::asciiToKey(latin1)) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, key, QString(character), Qt::NoModifier);
    }
}
