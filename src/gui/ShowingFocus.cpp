#include "gui/ShowingFocus.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QList>

namespace
{

QWidget* deepestFocusProxy(const QWidget* widget)
{
    QWidget* proxy = widget->focusProxy();
    while (proxy && proxy->focusProxy())
        proxy = proxy->focusProxy();
    return proxy;
}

// The dialogs between two showings.
QList<QPointer<QDialog>>& restingDialogs()
{
    static QList<QPointer<QDialog>> dialogs;
    return dialogs;
}

bool isResting(const QWidget* window)
{
    QList<QPointer<QDialog>>& dialogs = restingDialogs();
    dialogs.removeAll(nullptr);
    return std::any_of(dialogs.cbegin(), dialogs.cend(),
                       [window](const QPointer<QDialog>& dialog) { return dialog == window; });
}

// An activation that was on its way as a dialog closed can reach it hidden; the application then
// focuses one of its fields itself. That field is no choice of the window for its next showing.
// (A field the window chooses while it is hidden gets no application focus: only its own.)
void forgetFieldsFocusedWhileResting()
{
    static const bool watching = [] {
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            if (now && !now->window()->isVisible() && isResting(now->window()))
                now->clearFocus();
        });
        return true;
    }();
    Q_UNUSED(watching);
}

// The first control of the window's tab order that Tab would stop at: shown (or to be shown with
// the window), enabled and taking the focus by Tab; nullptr without one.
QWidget* firstInTabOrder(QWidget* window)
{
    // As Tab walks the chain: a control whose focus goes to a proxy counts by the proxy's policy,
    // and the part of a compound control that hands its focus up to the control is no stop.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() != window)
            continue;
        const QWidget* proxy = deepestFocusProxy(w);
        const Qt::FocusPolicy policy = proxy ? proxy->focusPolicy() : w->focusPolicy();
        if ((policy & Qt::TabFocus) != Qt::TabFocus || (proxy && proxy->isAncestorOf(w)))
            continue;
        if (w->isEnabled() && w->isVisibleTo(window))
            return w;
    }
    return nullptr;
}

} // namespace

ShowingFocus::ShowingFocus(QDialog* dialog) : m_dialog(dialog)
{
    restingDialogs().removeAll(dialog);
    if (dialog->focusWidget())
        return; // chosen for this showing
    if (QWidget* first = firstInTabOrder(dialog))
        first->setFocus(Qt::TabFocusReason);
}

ShowingFocus::~ShowingFocus()
{
    if (!m_dialog)
        return;
    // A hidden window's focus field stays its own until it is cleared.
    if (QWidget* field = m_dialog->focusWidget())
        field->clearFocus();
    forgetFieldsFocusedWhileResting();
    restingDialogs().append(m_dialog);
}
