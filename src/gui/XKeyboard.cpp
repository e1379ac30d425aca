/*
 * Finds which of the program's top-level windows holds the X server's keyboard focus, and sends X
 * key events that are addressed to a hidden pop-up's X window to the window that pop-up belonged
 * to. ClosedPopupKeys installs itself on the application as both a Qt event filter and a native
 * event filter. The Qt filter records a pop-up's X window id with its owner when the pop-up hides,
 * and forgets the id when the pop-up shows again. The native filter rewrites the target of key
 * presses and releases found in that map, and drops an entry when its X window is destroyed.
 * Neither filter consumes an event.
 */
#include "gui/XKeyboard.h"

#include <algorithm>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace XKeyboard
{

namespace
{

// The window whose keyboard a pop-up borrowed (a submenu's is its menu's).
QWindow* ownerOf(const QWindow* popup)
{
    QWindow* owner = popup->transientParent();
    // Walks up through pop-ups, so a submenu's keys go to the window that opened the first menu
    // rather than to another menu that closes with it. The result is null when the chain ends
    // without a non-pop-up window.
    while (owner && owner->type() == Qt::Popup)
        owner = owner->transientParent();
    return owner;
}

} // namespace

QWindow* WindowWithFocus()
{
    // Null when the application is not running on X11, and the function then returns null.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply)
        return nullptr;
    const xcb_window_t focus = reply->focus;
    // xcb allocates the reply and the caller must free it, so only the window id is kept.
    free(reply);
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [focus](QWindow* window) {
        // Windows without a native handle are skipped first, because winId() would create one for
        // them.
        return window->handle() && window->isVisible() && window->winId() == focus;
    });
    return found != windows.end() ? *found : nullptr;
}

ClosedPopupKeys::ClosedPopupKeys()
{
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool ClosedPopupKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // With no closed pop-up recorded there is nothing to reroute. Only xcb events have the layout
    // that is cast below.
    if (m_closedPopups.isEmpty() || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client; masking it handles such events like the
    // server's own.
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        // A release has the layout of a press.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        const QWindow* owner = m_closedPopups.value(key->event);
        // The event is changed in place before Qt decodes it, so Qt delivers it to the owner. An
        // owner that is already gone (the QPointer is null) or has no native window leaves the
        // event as it was.
        if (owner && owner->handle())
            key->event = xcb_window_t(owner->winId());
        break;
    }
    case XCB_DESTROY_NOTIFY:
        // Nothing more comes for that window, and its number may be used again.
        m_closedPopups.remove(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        break;
    default:
        break;
    }
    return false;
}

bool ClosedPopupKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWindowType())
        return false;
    auto* popup = static_cast<QWindow*>(watched);
    // Only a pop-up with an existing native window has an X id to record.
    if (popup->type() != Qt::Popup || !popup->handle())
        return false;
    const auto id = xcb_window_t(popup->winId());
    if (event->type() == QEvent::Show) {
        // A pop-up shown again receives its own keys, so its entry is removed.
        m_closedPopups.remove(id);
    } else if (event->type() == QEvent::Hide) {
        // A pop-up without a non-pop-up owner is not recorded, and its keys stay addressed to it.
        if (QWindow* owner = ownerOf(popup))
            m_closedPopups.insert(id, owner);
    }
    return false;
}

} // namespace XKeyboard
