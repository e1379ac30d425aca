#pragma once

// Steps the book windows' tests take through the windows' object names.

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>

#include "TestSupport.h"
#include "gui/ProgramWindow.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmJizdy.h"

namespace BookWindowSteps
{

// The documents window or the trip book, shown for the main window's vehicle.
inline QWidget* OpenWindow(bool documents)
{
    if (!documents) {
        auto& book = ProgramWindow<Trips::TfmJizdy>();
        book.showBook();
        return &book;
    }
    auto* window = new Trips::TfmDokladyJizdy;
    ProgramWindowSlot<Trips::TfmDokladyJizdy>() = window;
    window->FormShow();
    return window;
}

// The next filter dialog gets the period from `from` to `to` and the place of departure `place`,
// and is accepted.
inline void AnswerFilter(ScriptedDialogs& dialogs, const QDate& from, const QDate& to, const QString& place)
{
    dialogs.answer([from, to, place](QDialog* d) {
        d->findChild<QCheckBox*>(QStringLiteral("cbDatum"))->setChecked(true);
        d->findChild<QDateEdit*>(QStringLiteral("dtpDatumOd"))->setDate(from);
        d->findChild<QDateEdit*>(QStringLiteral("dtpDatumDo"))->setDate(to);
        d->findChild<QComboBox*>(QStringLiteral("cboOdkud"))->setEditText(place);
        return int(QDialog::Accepted);
    });
}

} // namespace BookWindowSteps
