#include "gui/HeldInput.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

// The window system's events before Qt delivers them: the one place that sees a key meant for a
// window that a modal window blocks, which Qt drops without a QEvent.
#include <QtGui/private/qwindow_p.h>
#include <qpa/qwindowsysteminterface_p.h>

namespace HeldInput
{

namespace
{

using WindowSystem = QWindowSystemInterfacePrivate;

int g_activationBound = kActivationBoundMilliseconds;

bool blocked(QWindow* window)
{
    return QWindowPrivate::get(window)->blockedByModalWindow;
}

// A window that the window system activates when it shows, so that the keys typed meanwhile are
// its: a top-level window or dialog that takes the focus.
bool opensForInput(QWindow* window)
{
    if (!window->isTopLevel() || window == QGuiApplication::focusWindow())
        return false;
    const Qt::WindowType type = window->type();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet)
        return false;
    return !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
           !window->property("_q_showWithoutActivating").toBool();
}

bool isKey(const WindowSystem::WindowSystemEvent& event)
{
    return event.type == WindowSystem::Key;
}

// The input this rule holds: key presses and releases (not the shortcut overrides Qt makes of a
// press while it delivers it), mouse buttons, moves with a button down, and the wheel. A pointer
// that only passes over changes nothing worth keeping.
bool isHeldKind(const WindowSystem::WindowSystemEvent& event)
{
    switch (event.type) {
    case WindowSystem::Key: {
        const auto type = static_cast<const WindowSystem::KeyEvent&>(event).keyType;
        return type == QEvent::KeyPress || type == QEvent::KeyRelease;
    }
    case WindowSystem::Mouse: {
        const auto& mouse = static_cast<const WindowSystem::MouseEvent&>(event);
        return mouse.buttonType != QEvent::MouseMove || mouse.buttons != Qt::NoButton;
    }
    case WindowSystem::Wheel:
        return true;
    default:
        return false;
    }
}

// The program's window that has the X server's keyboard focus, if the program runs on X and one
// of its shown windows has it.
QWindow* windowWithXFocus()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply)
        return nullptr;
    const xcb_window_t focus = reply->focus;
    free(reply);
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [focus](QWindow* window) {
        return window->handle() && window->isVisible() && window->winId() == focus;
    });
    return found != windows.end() ? *found : nullptr;
}

std::unique_ptr<WindowSystem::InputEvent> copyOf(const WindowSystem::WindowSystemEvent& event)
{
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

// The press or release of a key or mouse button, and which one.
struct Stroke {
    bool press;
    bool mouse;
    int which;
    bool sameAs(const Stroke& other) const { return mouse == other.mouse && which == other.which; }
};

std::optional<Stroke> strokeOf(const WindowSystem::InputEvent& event)
{
    if (event.type == WindowSystem::Key) {
        const auto& key = static_cast<const WindowSystem::KeyEvent&>(event);
        return Stroke{key.keyType == QEvent::KeyPress, false, key.key};
    }
    if (event.type == WindowSystem::Mouse) {
        const auto& mouse = static_cast<const WindowSystem::MouseEvent&>(event);
        if (mouse.buttonType == QEvent::MouseButtonPress || mouse.buttonType == QEvent::MouseButtonRelease)
            return Stroke{mouse.buttonType == QEvent::MouseButtonPress, true, int(mouse.button)};
    }
    return std::nullopt;
}

std::unique_ptr<WindowSystem::InputEvent> releaseOf(const WindowSystem::InputEvent& press)
{
    if (press.type == WindowSystem::Key) {
        auto release =
            std::make_unique<WindowSystem::KeyEvent>(static_cast<const WindowSystem::KeyEvent&>(press));
        release->keyType = QEvent::KeyRelease;
        release->repeat = false;
        return release;
    }
    auto release =
        std::make_unique<WindowSystem::MouseEvent>(static_cast<const WindowSystem::MouseEvent&>(press));
    release->buttonType = QEvent::MouseButtonRelease;
    release->buttons &= ~release->button;
    return release;
}

// The window whose keyboard a pop-up borrowed (a submenu's is its menu's).
QWindow* ownerOf(const QWindow* popup)
{
    QWindow* owner = popup->transientParent();
    while (owner && owner->type() == Qt::Popup)
        owner = owner->transientParent();
    return owner;
}

class Rule : public QObject, public QWindowSystemEventHandler, public QAbstractNativeEventFilter
{
public:
    static Rule* instance() { return s_instance; }

    static void install()
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application->inherits("QGuiApplication"))
            return;
        s_instance = new Rule(application);
    }

    void beginWork(const Work* work) { m_works.push_back(work); }

    void workShows()
    {
        completePresses();
        std::move(m_events.begin(), m_events.end(), std::back_inserter(m_parked));
        m_events.clear();
        m_waitingForWindow = false;
    }

    void endWork(const Work* work)
    {
        m_works.erase(std::remove(m_works.begin(), m_works.end(), work), m_works.end());
        if (!m_works.empty())
            return;
        // What the work held came first.
        std::move(m_events.begin(), m_events.end(), std::back_inserter(m_parked));
        m_events = std::move(m_parked);
        m_parked.clear();
        schedule();
    }

    bool sendEvent(WindowSystem::WindowSystemEvent* event) override
    {
        if (event->type == WindowSystem::ActivatedWindow)
            keepActiveWindow(static_cast<WindowSystem::ActivatedWindowEvent&>(*event));
        // What is handed over goes to Qt directly (the base's sendEvent), never through here again.
        if (isHeldKind(*event) && holds(static_cast<const WindowSystem::InputEvent&>(*event))) {
            m_events.push_back(copyOf(*event));
            return true;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

    // A pop-up holds the keyboard while it shows, so the X server reports the keys typed then to
    // the pop-up's own window, also those typed after the key that closed it until the hold has
    // ended. Qt destroys a closed menu's window and drops every key still on its way to it (the
    // keys typed right after a menu's command was chosen): they go to the window the pop-up
    // belonged to, where the keyboard goes back, and on from there as every key does.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (m_closedPopups.isEmpty() || eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            // A release has the layout of a press.
            auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
            const QWindow* owner = m_closedPopups.value(key->event);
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (window->type() == Qt::Popup && window->handle())
            notePopup(*window, event->type());
        if (event->type() == QEvent::Show && opensForInput(window))
            beginOpening(window);
        else if (event->type() == QEvent::Hide && window == m_opening)
            endOpening();
        return false;
    }

private:
    explicit Rule(QObject* parent) : QObject(parent)
    {
        WindowSystem::installWindowSystemEventHandler(this);
        parent->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            if (window && window == m_opening)
                endOpening();
        });
        m_bound.setSingleShot(true);
        connect(&m_bound, &QTimer::timeout, this, [this] { endOpening(); });
        m_waitForWindow.setSingleShot(true);
        connect(&m_waitForWindow, &QTimer::timeout, this, [this] { handOverNext(); });
    }

    ~Rule() override { s_instance = nullptr; }

    // Qt counts no window as active when the window it last saw activated went and no focus
    // event followed soon after. A window that closes right after it opened, before the window
    // manager gave it the keyboard (a dialog that a key typed ahead closes), leaves the keyboard
    // where it was, on the window below, and no focus event comes: that window stays the active
    // one.
    // The X server's focus is asked now, while the event may be old: a menu's pop-up gives the
    // keyboard up as its command starts, and while the command's window is built (the first
    // time, at length) the window manager may give that window the keyboard. The keys typed
    // before that are still unread then, and the window's own focus event comes after them: made
    // active here, the opening would end ahead of them and they would reach the window below,
    // which the new window blocks.
    void keepActiveWindow(WindowSystem::ActivatedWindowEvent& event) const
    {
        if (event.activated)
            return;
        if (QWindow* focused = windowWithXFocus(); focused && focused != m_opening && !blocked(focused))
            event.activated = focused;
    }

    void notePopup(QWindow& popup, QEvent::Type type)
    {
        const auto id = xcb_window_t(popup.winId());
        if (type == QEvent::Show) {
            m_closedPopups.remove(id);
        } else if (type == QEvent::Hide) {
            if (QWindow* owner = ownerOf(&popup))
                m_closedPopups.insert(id, owner);
        }
    }

    bool workHolds() const { return !m_works.empty() && m_works.back()->holdsInput(); }

    // Whether the input given now waits: see the header for the rule.
    bool holds(const WindowSystem::InputEvent& event) const
    {
        QWindow* window = event.window.data();
        const bool key = isKey(event);
        // A click on a covered window goes nowhere, now or later.
        if (!key && (!window || blocked(window)))
            return false;
        if (workHolds())
            return true;
        if (key && m_opening && window != m_opening)
            return true;
        // What comes while held input waits for its turn follows it, unless that waits for a box
        // to be answered: the box takes its own input meanwhile.
        return !m_events.empty() && !m_waitingForWindow;
    }

    void beginOpening(QWindow* window)
    {
        if (m_opening)
            disconnect(m_opening, &QObject::destroyed, this, nullptr);
        m_opening = window;
        connect(window, &QObject::destroyed, this, [this] { endOpening(); });
        m_bound.start(g_activationBound);
    }

    void endOpening()
    {
        if (m_opening)
            disconnect(m_opening, &QObject::destroyed, this, nullptr);
        m_opening = nullptr;
        m_bound.stop();
        schedule();
    }

    void schedule()
    {
        if (m_scheduled || m_events.empty())
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_scheduled = false;
                handOverNext();
            },
            Qt::QueuedConnection);
    }

    // One event at a time, the next one scheduled before it: should the event open a window of its
    // own loop (a dialog), the rest goes on there once that window is active.
    void handOverNext()
    {
        if (m_opening || workHolds())
            return; // the window's activation, or the work's end, resumes
        if (m_events.empty())
            return;
        WindowSystem::InputEvent& next = *m_events.front();
        if (!isKey(next) && next.window && blocked(next.window)) {
            // A box came over the place of the click since it was given: the click waits for its
            // answer, and the box takes its own input meanwhile.
            constexpr int kWindowPollMilliseconds = 50;
            m_waitingForWindow = true;
            m_waitForWindow.start(kWindowPollMilliseconds);
            return;
        }
        m_waitingForWindow = false;
        std::unique_ptr<WindowSystem::InputEvent> event = std::move(m_events.front());
        m_events.pop_front();
        schedule();
        deliver(*event);
    }

    void deliver(WindowSystem::InputEvent& event)
    {
        if (isKey(event)) {
            // Keys go where the keyboard is now.
            QWindow* target = QGuiApplication::focusWindow();
            if (!target)
                target = event.window.data();
            if (target && blocked(target))
                target = QGuiApplication::modalWindow();
            if (!target)
                return;
            event.window = target;
            event.flags &= ~WindowSystem::WindowSystemEvent::NullWindow;
        } else if (!event.window) {
            return; // its window has gone
        }
        QWindowSystemEventHandler::sendEvent(&event);
    }

    // What the work shows takes the input from now on, so a release given after it would be
    // dropped: each press held without its release gets one, and the press is a whole click.
    void completePresses()
    {
        std::vector<const WindowSystem::InputEvent*> open;
        for (const auto& held : m_events) {
            const std::optional<Stroke> stroke = strokeOf(*held);
            if (!stroke)
                continue;
            if (stroke->press) {
                open.push_back(held.get());
                continue;
            }
            const auto released = [&](const WindowSystem::InputEvent* press) {
                return press->window == held->window && strokeOf(*press)->sameAs(*stroke);
            };
            if (const auto it = std::find_if(open.begin(), open.end(), released); it != open.end())
                open.erase(it);
        }
        std::vector<std::unique_ptr<WindowSystem::InputEvent>> releases;
        for (const WindowSystem::InputEvent* press : open)
            releases.push_back(releaseOf(*press));
        for (auto& release : releases)
            m_events.push_back(std::move(release));
    }

    static inline Rule* s_instance = nullptr;
    std::vector<const Work*> m_works;
    // Held in their order: those handed over next, and those waiting for the end of the work.
    std::deque<std::unique_ptr<WindowSystem::InputEvent>> m_events;
    std::deque<std::unique_ptr<WindowSystem::InputEvent>> m_parked;
    // The window shown and not yet active.
    QPointer<QWindow> m_opening;
    QTimer m_bound;
    QTimer m_waitForWindow;
    // The X windows of closed pop-ups, each with the window it belonged to.
    QHash<xcb_window_t, QPointer<QWindow>> m_closedPopups;
    // The next held event is a click whose window a box covers.
    bool m_waitingForWindow = false;
    bool m_scheduled = false;
};

} // namespace

void beginWork(const Work* work)
{
    if (Rule* rule = Rule::instance())
        rule->beginWork(work);
}

void workShows()
{
    if (Rule* rule = Rule::instance())
        rule->workShows();
}

void endWork(const Work* work)
{
    if (Rule* rule = Rule::instance())
        rule->endWork(work);
}

void setActivationBoundForTesting(int milliseconds)
{
    g_activationBound = milliseconds;
}

} // namespace HeldInput

namespace
{
// Installed with the application object, so that no input is missed, whichever window comes first.
void installHeldInput()
{
    HeldInput::Rule::install();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installHeldInput)
