#include "gui/WindowKeys.h"

#include <functional>
#include <utility>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

#include "gui/KeyRelease.h"

namespace
{

// A window's key preview: lives as the window's child, so it goes with it.
class KeyPreview : public QObject
{
public:
    KeyPreview(QWidget* window, KeyAnswer answer) : QObject(window), m_answer(std::move(answer)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return m_answer(watched, event) || QObject::eventFilter(watched, event);
    }

private:
    KeyAnswer m_answer;
};

// A key press in one of the window's own widgets: an open drop-down list, calendar or pop-up menu
// is a window of its own and keeps its keys.
const QKeyEvent* ownKeyPress(const QWidget* window, QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != window)
        return nullptr;
    return static_cast<const QKeyEvent*>(event);
}

// Enter and Esc pressed in one of the window's own widgets.
bool answerWindowEnterEsc(const QWidget* window, QObject* watched, QEvent* event,
                          const std::function<void()>& enter, const std::function<void()>& escape)
{
    const QKeyEvent* key = ownKeyPress(window, watched, event);
    return key && AnswerEnterEsc(key, enter, escape);
}

// The keys of a list window, as PreviewListWindowKeys answers them. True when answered.
bool answerListWindowKeys(QWidget* window, QObject* watched, QEvent* event, QAbstractButton* close,
                          const std::function<QAbstractButton*(int key)>& onRelease)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window) // an open drop-down list keeps its keys
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (press) {
        if (key->key() == Qt::Key_Escape) {
            close->click();
            return true;
        }
        // Enter acts on its release; its press must not click the focused button as well.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        return enter && onRelease(key->key()) != nullptr;
    }
    // A release the focused control leaves unused travels on to its parents: answer it once, and
    // only when its press happened there too.
    QWidget* focus = window->focusWidget();
    if (key->isAutoRepeat() || (widget != focus && !(widget == window && !focus)) ||
        !ReleasedWherePressed(key))
        return false;
    QAbstractButton* target = onRelease(key->key());
    if (!target)
        return false;
    // A button that is hidden (a mode without its command) or disabled does not run.
    if (!target->isHidden() && target->isEnabled())
        target->click();
    return true;
}

} // namespace

QObject* PreviewKeys(QWidget* window, KeyAnswer answer)
{
    auto* preview = new KeyPreview(window, std::move(answer));
    PreviewKeys(window, preview);
    return preview;
}

void PreviewKeys(QWidget* window, QObject* filter)
{
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

QObject* PreviewEnterEsc(QWidget* window, const std::function<void()>& enter,
                         const std::function<void()>& escape, const KeyAnswer& other)
{
    return PreviewKeys(window, [window, enter, escape, other](QObject* watched, QEvent* event) {
        return answerWindowEnterEsc(window, watched, event, enter, escape) ||
               (other && other(watched, event));
    });
}

KeyAnswer AnswerKeyPress(const QWidget* window, int key, const std::function<void()>& action)
{
    return [window, key, action](QObject* watched, QEvent* event) {
        const QKeyEvent* press = ownKeyPress(window, watched, event);
        if (!press || press->key() != key)
            return false;
        action();
        return true;
    };
}

void PreviewListWindowKeys(QWidget* window, QAbstractButton* close,
                           const std::function<QAbstractButton*(int key)>& onRelease)
{
    PreviewKeys(window, [window, close, onRelease](QObject* watched, QEvent* event) {
        return answerListWindowKeys(window, watched, event, close, onRelease);
    });
}

void PreviewKeyPresses(QWidget* window, const std::function<bool(QObject* watched, int key)>& onPress)
{
    PreviewKeys(window, [window, onPress](QObject* watched, QEvent* event) {
        const QKeyEvent* key = ownKeyPress(window, watched, event);
        return key && onPress(watched, key->key());
    });
}

bool AnswerEnterEsc(const QKeyEvent* key, const std::function<void()>& enter,
                    const std::function<void()>& escape)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter();
        return true;
    case Qt::Key_Escape:
        escape();
        return true;
    default:
        return false;
    }
}
