#pragma once

#include <QPointer>

class QDialog;
class QWidget;

// The window that opens a dialog now: the modal window on top, else the active window (the one
// the user works in: the main window, the trip book, ...), else the window the last dialog to
// close went back to (the window system may not have made it active again yet), else the main
// window. Pop-up menus, tool tips, the splash screen and hidden windows never own a dialog.
QWidget* DialogOwner();

// A dialog belongs, while it is shown, to the window that opens it: it stands over that window,
// and when it closes that window is the one on top again, not the window that made the dialog
// (the program's one-per-run dialogs are made as children of the main window). The dialog's own
// parent, which owns it, is given back when it closes. execModal() does this for every dialog.
class DialogOverOpener
{
public:
    explicit DialogOverOpener(QDialog* dialog);
    ~DialogOverOpener();
    DialogOverOpener(const DialogOverOpener&) = delete;
    DialogOverOpener& operator=(const DialogOverOpener&) = delete;

private:
    QPointer<QDialog> m_dialog;
    QPointer<QWidget> m_opener;
    QPointer<QWidget> m_parent; // the dialog's own parent while it is lent to the opener
    bool m_lent = false;
    bool m_hadParent = false;
};
