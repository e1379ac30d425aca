#include "gui/DialogOwner.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include "gui/MainWindowApi.h"

namespace
{

// A window the user works in: shown, and not a pop-up, a tool tip or the splash screen.
bool opensDialogs(const QWidget* window)
{
    if (!window || !window->isVisible())
        return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// Whether `window` lies inside `dialog` (a window the dialog itself has made), so that the dialog
// cannot be put under it.
bool madeBy(const QWidget* window, const QWidget* dialog)
{
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == dialog)
            return true;
    return false;
}

// The window that the last dialog to close went back to. Until the window system has made it
// active again (or while the closed dialog still counts as active) it is the window in use.
QPointer<QWidget>& returnedTo()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

QWidget* DialogOwner()
{
    for (QWidget* window :
         {QApplication::activeModalWidget(), QApplication::activeWindow(), returnedTo().data()})
        if (opensDialogs(window))
            return window;
    if (MainWindowApi* main = mainWindow())
        return main->widget();
    return nullptr;
}

DialogOverOpener::DialogOverOpener(QDialog* dialog) : m_dialog(dialog)
{
    QWidget* opener = DialogOwner();
    if (!dialog || !opener || dialog->isVisible() || madeBy(opener, dialog))
        return;
    m_opener = opener;
    QWidget* parent = dialog->parentWidget();
    if (parent == opener)
        return;
    m_parent = parent;
    m_hadParent = parent != nullptr;
    m_lent = true;
    dialog->setParent(opener, dialog->windowFlags());
}

DialogOverOpener::~DialogOverOpener()
{
    // The owner takes its dialog back; one whose owner went meanwhile stays with the opener.
    if (m_dialog && m_lent && (m_parent || !m_hadParent))
        m_dialog->setParent(m_parent, m_dialog->windowFlags());
    // The window system may hand the activation to any window when the dialog goes: the opener
    // is the one on top again.
    if (!m_opener || !m_opener->isVisible())
        return;
    returnedTo() = m_opener;
    const QWidget* active = QApplication::activeWindow();
    if (!active || !active->isVisible()) {
        m_opener->raise();
        m_opener->activateWindow();
    }
}
