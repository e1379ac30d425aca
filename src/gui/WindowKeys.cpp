#include "gui/WindowKeys.h"

#include <functional>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

#include "gui/KeyRelease.h"
void PreviewKeys(QWidget* window, QObject* filter)
{
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

bool AnswerListWindowKeys(QWidget* window, QObject* watched, QEvent* event, QAbstractButton* close,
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

bool AnswerWindowEnterEsc(const QWidget* window, QObject* watched, QEvent* event,
                          const std::function<void()>& enter, const std::function<void()>& escape)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != window)
        return false;
    return AnswerEnterEsc(static_cast<QKeyEvent*>(event), enter, escape);
}
