#pragma once

#include <functional>

#include <QString>

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

// The keys windows answer wherever the focus is: Enter and Esc, and a list window's buttons.

// Lets a window see every event of its controls before they do (key preview): the filter is
// installed on the window and on every child it has now.
void PreviewKeys(QWidget* window, QObject* filter);

// Enter and Esc as such a window answers them: Enter (either key) runs `enter`, Esc `escape`.
// True when the key was one of them and has been answered.
bool AnswerEnterEsc(const QKeyEvent* key, const std::function<void()>& enter,
                    const std::function<void()>& escape);

// The same for a window's event filter: only a key pressed in one of the window's own widgets is
// answered, so an open drop-down list or pop-up menu keeps its keys.
bool AnswerWindowEnterEsc(const QWidget* window, QObject* watched, QEvent* event,
                          const std::function<void()>& enter, const std::function<void()>& escape);

// The keys of a list window (records listed, buttons beside them), answered wherever the focus
// is: Esc clicks `close` on its press; every other key on its release, once (by the control that
// has the focus) and only where it was pressed (ReleasedWherePressed), clicks the button
// `onRelease` names for it while that button is shown and enabled. Enter's press is kept from the focused
// control when Enter has a button. True when the event was answered.
bool AnswerListWindowKeys(QWidget* window, QObject* watched, QEvent* event, QAbstractButton* close,
                          const std::function<QAbstractButton*(int key)>& onRelease);
