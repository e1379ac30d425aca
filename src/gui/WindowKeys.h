#pragma once

#include <functional>

#include <QString>

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

// The keys windows answer wherever the focus is: Enter and Esc, and a list window's buttons.

// What a window's key preview does with an event of one of its controls: true when it has been
// answered (the control then never sees it).
using KeyAnswer = std::function<bool(QObject* watched, QEvent* event)>;

// Lets a window see every event of its controls before they do (key preview): `answer` is asked
// first for every event of the window and of every child it has now, for as long as the window
// lives. Returns the preview, for a control the window adds later. Every way below installs its
// answer through this.
QObject* PreviewKeys(QWidget* window, KeyAnswer answer);
// The same with an object of the window's own as the filter (its eventFilter is asked).
void PreviewKeys(QWidget* window, QObject* filter);

// The preview of a dialog that answers Enter and Esc wherever the focus is (AnswerEnterEsc), as
// long as the key was pressed in one of its own widgets, so an open drop-down list or pop-up menu
// keeps its keys; `other`, when given, is asked next for every event Enter and Esc leave (a
// field's typing rule, the dialog's other keys).
QObject* PreviewEnterEsc(QWidget* window, const std::function<void()>& enter,
                         const std::function<void()>& escape, const KeyAnswer& other = {});

// Enter and Esc as such a window answers them: Enter (either key) runs `enter`, Esc `escape`.
// True when the key was one of them and has been answered.
bool AnswerEnterEsc(const QKeyEvent* key, const std::function<void()>& enter,
                    const std::function<void()>& escape);

// An answer for PreviewEnterEsc's `other`: the key's press in one of the window's own widgets
// runs `action`.
KeyAnswer AnswerKeyPress(const QWidget* window, int key, const std::function<void()>& action);

// The preview of a list window (records listed, buttons beside them), which answers its keys
// wherever the focus is: Esc clicks `close` on its press; every other key on its release, once (by
// the control that has the focus) and only where it was pressed (ReleasedWherePressed), clicks the
// button `onRelease` names for it while that button is shown and enabled. Enter's press is kept
// from the focused control when Enter has a button.
void PreviewListWindowKeys(QWidget* window, QAbstractButton* close,
                           const std::function<QAbstractButton*(int key)>& onRelease);

// The preview of a window whose keys act on their press wherever the focus is, as long as the
// key was pressed in one of its own widgets: `onPress` answers the key (true when it did).
void PreviewKeyPresses(QWidget* window, const std::function<bool(QObject* watched, int key)>& onPress);
