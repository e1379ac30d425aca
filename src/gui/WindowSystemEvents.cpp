/*
 * Hooks Qt's window-system event queue through its private Gui API, so an Interceptor sees each
 * event before Qt delivers it. Interception installs a Handler that lets the interceptor replace
 * the window being activated and swallow input events. Each input is handed over as an Input that
 * only borrows the event and is valid just for that call; copy() makes an Input that owns its
 * event so it can be kept, and release() makes the matching release of a key or button press. A
 * kept Input goes back through Interception::deliver, which passes it straight to Qt without
 * asking the interceptor again.
 */
#include "gui/WindowSystemEvents.h"

#include <QEvent>
#include <QWindow>

// Qt's private Gui API: the only place the program uses it (see the header).
#include <QtGui/private/qwindow_p.h>
#include <qpa/qwindowsysteminterface_p.h>

namespace WindowSystemEvents
{

namespace
{

using WindowSystem = QWindowSystemInterfacePrivate;

// The input that can be kept: key presses and releases (not the shortcut overrides Qt makes of a
// press while it delivers it), mouse buttons, moves with a button down, and the wheel. A pointer
// that only passes over changes nothing worth keeping.
bool isInput(const WindowSystem::WindowSystemEvent& event)
{
    switch (event.type) {
    case WindowSystem::Key: {
        const auto type = static_cast<const WindowSystem::KeyEvent&>(event).keyType;
        // Any other key type, such as the shortcut override, is not kept.
        return type == QEvent::KeyPress || type == QEvent::KeyRelease;
    }
    case WindowSystem::Mouse: {
        const auto& mouse = static_cast<const WindowSystem::MouseEvent&>(event);
        // A move counts only while some button is held.
        return mouse.buttonType != QEvent::MouseMove || mouse.buttons != Qt::NoButton;
    }
    case WindowSystem::Wheel:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<WindowSystem::InputEvent> copyOf(const WindowSystem::InputEvent& event)
{
    // Inputs are made only from events isInput admits, so the last branch is the wheel.
    switch (event.type) {
    case WindowSystem::Key:
        return std::make_unique<WindowSystem::KeyEvent>(static_cast<const WindowSystem::KeyEvent&>(event));
    case WindowSystem::Mouse:
        return std::make_unique<WindowSystem::MouseEvent>(
            static_cast<const WindowSystem::MouseEvent&>(event));
    default:
        return std::make_unique<WindowSystem::WheelEvent>(
            static_cast<const WindowSystem::WheelEvent&>(event));
    }
}

} // namespace

// The event itself, or one of the input's own.
struct Input::Event {
    // Points at `owned` when there is one; otherwise at the event Qt is sending, valid only during
    // that send.
    WindowSystem::InputEvent* event;
    std::unique_ptr<WindowSystem::InputEvent> owned;
};

Input::Input(std::unique_ptr<Event> event) : m_event(std::move(event)) {}

Input::~Input() = default;

bool Input::isKey() const
{
    return m_event->event->type == WindowSystem::Key;
}

QWindow* Input::window() const
{
    // The window is held weakly, so this may give null once it has gone.
    return m_event->event->window.data();
}

std::optional<Stroke> Input::stroke() const
{
    const WindowSystem::InputEvent& event = *m_event->event;
    if (event.type == WindowSystem::Key) {
        const auto& key = static_cast<const WindowSystem::KeyEvent&>(event);
        // A key gives a stroke for both presses and releases, auto-repeats included.
        return Stroke{key.keyType == QEvent::KeyPress, false, key.key};
    }
    if (event.type == WindowSystem::Mouse) {
        const auto& mouse = static_cast<const WindowSystem::MouseEvent&>(event);
        // Moves with a button down and wheel turns give no stroke.
        if (mouse.buttonType == QEvent::MouseButtonPress || mouse.buttonType == QEvent::MouseButtonRelease)
            return Stroke{mouse.buttonType == QEvent::MouseButtonPress, true, int(mouse.button)};
    }
    return std::nullopt;
}

std::unique_ptr<Input> Input::copy() const
{
    auto owned = copyOf(*m_event->event);
    WindowSystem::InputEvent* event = owned.get();
    // The new Input owns its copy, so it stays valid after the handler call ends.
    return std::unique_ptr<Input>(new Input(std::make_unique<Event>(Event{event, std::move(owned)})));
}

std::unique_ptr<Input> Input::release() const
{
    std::unique_ptr<WindowSystem::InputEvent> release;
    // Anything other than a key is taken as a mouse event here.
    if (isKey()) {
        auto key = std::make_unique<WindowSystem::KeyEvent>(
            static_cast<const WindowSystem::KeyEvent&>(*m_event->event));
        key->keyType = QEvent::KeyRelease;
        // A release is never an auto-repeat, whatever the press was.
        key->repeat = false;
        release = std::move(key);
    } else {
        auto mouse = std::make_unique<WindowSystem::MouseEvent>(
            static_cast<const WindowSystem::MouseEvent&>(*m_event->event));
        mouse->buttonType = QEvent::MouseButtonRelease;
        // Only the released button leaves the held mask: with left and right held, releasing left
        // leaves right.
        mouse->buttons &= ~mouse->button;
        release = std::move(mouse);
    }
    WindowSystem::InputEvent* event = release.get();
    return std::unique_ptr<Input>(new Input(std::make_unique<Event>(Event{event, std::move(release)})));
}

bool BlockedByModalWindow(QWindow* window)
{
    // Qt's private flag for a window that a modal window keeps from input.
    return QWindowPrivate::get(window)->blockedByModalWindow;
}

class Interception::Handler : public QWindowSystemEventHandler
{
public:
    explicit Handler(Interceptor& interceptor) : m_interceptor(interceptor)
    {
        WindowSystem::installWindowSystemEventHandler(this);
    }

    // Removed before anything of the interceptor goes.
    ~Handler() override { WindowSystem::removeWindowSystemEventhandler(this); }

    bool sendEvent(WindowSystem::WindowSystemEvent* event) override
    {
        if (event->type == WindowSystem::ActivatedWindow) {
            auto& activation = static_cast<WindowSystem::ActivatedWindowEvent&>(*event);
            // The interceptor may name another window to be activated instead of the one Qt
            // reports.
            activation.activated = m_interceptor.activating(activation.activated.data());
        }
        if (isInput(*event)) {
            // A borrowed Input: the interceptor must copy() it to keep it beyond this call.
            const Input input(std::make_unique<Input::Event>(
                Input::Event{static_cast<WindowSystem::InputEvent*>(event), nullptr}));
            // True swallows the event, so Qt never delivers it.
            if (m_interceptor.intercepts(input))
                return true;
        }
        // Every event not swallowed goes on to Qt's own handling.
        return QWindowSystemEventHandler::sendEvent(event);
    }

    // What is handed over goes to Qt directly (the base's sendEvent), never through here again.
    void deliver(WindowSystem::WindowSystemEvent* event) { QWindowSystemEventHandler::sendEvent(event); }

private:
    Interceptor& m_interceptor;
};

// The handler installs itself on construction, so interception begins at once and ends when this
// object goes.
Interception::Interception(Interceptor& interceptor) : m_handler(std::make_unique<Handler>(interceptor)) {}

Interception::~Interception() = default;

void Interception::deliver(Input& input, QWindow* keyTarget)
{
    WindowSystem::InputEvent& event = *input.m_event->event;
    if (input.isKey() && keyTarget) {
        // The key is sent to the given window, and clearing NullWindow keeps Qt from routing it by
        // its own choice instead.
        event.window = keyTarget;
        event.flags &= ~WindowSystem::WindowSystemEvent::NullWindow;
    }
    // Through the handler's deliver, which bypasses sendEvent above, so the interceptor does not
    // see this event twice.
    m_handler->deliver(&event);
}

} // namespace WindowSystemEvents
