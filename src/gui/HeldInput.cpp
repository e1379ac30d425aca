#include "gui/HeldInput.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWindow>

#include "gui/WindowSystemEvents.h"
#include "gui/XKeyboard.h"

namespace HeldInput
{

namespace
{

using WindowSystemEvents::BlockedByModalWindow;
using WindowSystemEvents::Input;
using WindowSystemEvents::Stroke;

int g_activationBound = kActivationBoundMilliseconds;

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

// The rule: keys for a window that is opening, input held while work runs, and the active window
// kept where the keyboard is.
class Rule : public QObject, private WindowSystemEvents::Interceptor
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Show && opensForInput(window))
            beginOpening(window);
        else if (event->type() == QEvent::Hide && window == m_opening)
            endOpening();
        return false;
    }

private:
    explicit Rule(QObject* parent)
        : QObject(parent), m_interception(std::in_place, static_cast<WindowSystemEvents::Interceptor&>(*this))
    {
        parent->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            if (window && window == m_opening)
                endOpening();
        });
        m_bound.setSingleShot(true);
        connect(&m_bound, &QTimer::timeout, this, [this] { endOpening(); });
        m_waitForWindow.setSingleShot(true);
        connect(&m_waitForWindow, &QTimer::timeout, this, [this] { handOverNext(); });
    }

    // The application ends: the window system's events go straight to Qt again before anything of
    // the rule goes, and what it held goes with it.
    ~Rule() override
    {
        m_interception.reset();
        s_instance = nullptr;
    }

    bool intercepts(const Input& event) override
    {
        if (!holds(event))
            return false;
        m_events.push_back(event.copy());
        return true;
    }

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
    QWindow* activating(QWindow* activated) override
    {
        if (activated)
            return activated;
        if (QWindow* focused = XKeyboard::WindowWithFocus();
            focused && focused != m_opening && !BlockedByModalWindow(focused))
            return focused;
        return nullptr;
    }

    bool workHolds() const { return !m_works.empty() && m_works.back()->holdsInput(); }

    // Whether the input given now waits: see the header for the rule.
    bool holds(const Input& event) const
    {
        QWindow* window = event.window();
        const bool key = event.isKey();
        // A click on a covered window goes nowhere, now or later.
        if (!key && (!window || BlockedByModalWindow(window)))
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
        const Input& next = *m_events.front();
        if (!next.isKey() && next.window() && BlockedByModalWindow(next.window())) {
            // A box came over the place of the click since it was given: the click waits for its
            // answer, and the box takes its own input meanwhile.
            constexpr int kWindowPollMilliseconds = 50;
            m_waitingForWindow = true;
            m_waitForWindow.start(kWindowPollMilliseconds);
            return;
        }
        m_waitingForWindow = false;
        std::unique_ptr<Input> event = std::move(m_events.front());
        m_events.pop_front();
        schedule();
        deliver(*event);
    }

    void deliver(Input& event)
    {
        if (!event.isKey()) {
            if (event.window()) // else its window has gone
                m_interception->deliver(event);
            return;
        }
        // Keys go where the keyboard is now.
        QWindow* target = QGuiApplication::focusWindow();
        if (!target)
            target = event.window();
        if (target && BlockedByModalWindow(target))
            target = QGuiApplication::modalWindow();
        if (target)
            m_interception->deliver(event, target);
    }

    // What the work shows takes the input from now on, so a release given after it would be
    // dropped: each press held without its release gets one, and the press is a whole click.
    void completePresses()
    {
        std::vector<const Input*> open;
        for (const auto& held : m_events) {
            const std::optional<Stroke> stroke = held->stroke();
            if (!stroke)
                continue;
            if (stroke->press) {
                open.push_back(held.get());
                continue;
            }
            const auto released = [&](const Input* press) {
                return press->window() == held->window() && press->stroke()->sameAs(*stroke);
            };
            if (const auto it = std::find_if(open.begin(), open.end(), released); it != open.end())
                open.erase(it);
        }
        std::vector<std::unique_ptr<Input>> releases;
        for (const Input* press : open)
            releases.push_back(press->release());
        for (auto& release : releases)
            m_events.push_back(std::move(release));
    }

    static inline Rule* s_instance = nullptr;
    std::vector<const Work*> m_works;
    // Held in their order: those handed over next, and those waiting for the end of the work.
    std::deque<std::unique_ptr<Input>> m_events;
    std::deque<std::unique_ptr<Input>> m_parked;
    // The window shown and not yet active.
    QPointer<QWindow> m_opening;
    QTimer m_bound;
    QTimer m_waitForWindow;
    // The next held event is a click whose window a box covers.
    bool m_waitingForWindow = false;
    bool m_scheduled = false;
    // Keys reported to a closed menu go to the window it belonged to.
    XKeyboard::ClosedPopupKeys m_closedPopupKeys;
    std::optional<WindowSystemEvents::Interception> m_interception;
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
