#include "gui/KeyRelease.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace
{

// Sees every key press and release of the program before any control does: the control where each
// key was last pressed, and whether the release being delivered now came back there.
//
// A key from the keyboard reaches the window system's window first (a QWindow, no widget), which
// passes the same event on to its focus widget; a key event that widget leaves unused travels on
// to its parents. Only widgets take part: the focus widget is where the key was pressed or
// released, and its parents see the same key after it.
class KeyPressWatch : public QObject
{
public:
    using QObject::QObject;

    bool releasedWherePressed(const QKeyEvent* release) const
    {
        return release == m_release && m_releaseMatches;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if (!press && event->type() != QEvent::KeyRelease)
            return false;
        // The window on its way to the focus widget neither presses nor releases anything: had it
        // taken the press of a release, the focus widget would find none when the release reached
        // it.
        if (!receiver->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(receiver);
        // A key event its receiver leaves unused travels on to the parents: the first receiver
        // is where the key was pressed or released. (A new event may take the place of the one
        // before in memory, so the same address alone does not tell.)
        if (event == m_event && event->type() == m_eventType && m_receiver && widget != m_receiver &&
            widget->isAncestorOf(m_receiver))
            return false;
        m_event = event;
        m_eventType = event->type();
        m_receiver = widget;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (press) {
            m_pressedIn.insert(key, widget);
            return false;
        }
        // A press answers one release: a later release of the key needs a press of its own.
        const QPointer<QWidget> pressedIn = m_pressedIn.take(key);
        m_release = static_cast<const QKeyEvent*>(event);
        m_releaseMatches = pressedIn == widget;
        return false;
    }

private:
    const QEvent* m_event = nullptr; // compared only: the event may be gone
    QEvent::Type m_eventType = QEvent::None;
    QPointer<QWidget> m_receiver;
    QHash<int, QPointer<QWidget>> m_pressedIn;
    const QKeyEvent* m_release = nullptr; // compared only
    bool m_releaseMatches = false;
};

QPointer<KeyPressWatch>& keyPressWatch()
{
    static QPointer<KeyPressWatch> instance;
    return instance;
}

// Installed with the application object, so no press is missed, whichever window comes first.
void installKeyPressWatch()
{
    QCoreApplication* application = QCoreApplication::instance();
    keyPressWatch() = new KeyPressWatch(application);
    application->installEventFilter(keyPressWatch());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installKeyPressWatch)

bool ReleasedWherePressed(const QKeyEvent* release)
{
    return keyPressWatch() && keyPressWatch()->releasedWherePressed(release);
}
