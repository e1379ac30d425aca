#pragma once

#include <QPointer>

class QDialog;
class QWidget;

// Where the keyboard focus is as a dialog shows. A dialog kept for the run (ProgramWindow) keeps
// its focus field while it is hidden, as every window does, and would show again on the field its
// last showing ended in: a new record's first letters would go into the middle of the form. So a
// showing starts on the first field of the dialog's tab order, as a window made anew does, unless
// the window chose a field for this showing itself (as it was prepared, or in its showEvent). The
// field is set before the dialog shows, so that keys typed before the window manager makes the
// dialog active reach it. execModal() holds one around every dialog it shows.
class ShowingFocus
{
public:
    explicit ShowingFocus(QDialog* dialog);
    // The showing is over: the field it ended in is forgotten.
    ~ShowingFocus();
    ShowingFocus(const ShowingFocus&) = delete;
    ShowingFocus& operator=(const ShowingFocus&) = delete;

private:
    QPointer<QDialog> m_dialog;
};
