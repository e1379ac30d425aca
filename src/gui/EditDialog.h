#pragma once

#include <functional>

#include <QDialog>
#include <QSize>
#include <QString>

#include "gui/WindowKeys.h"

class QAbstractButton;

// What every dialog that edits a record shares: OK and Cancel, also as Enter and Esc wherever the
// focus is in the dialog's own widgets (a memo too; an open drop-down list keeps its keys); the
// save behind OK, under the dialog's busy notice where it has one, whose failure is shown as the
// standard error and keeps the dialog open with what the user typed; the designed size, grown to
// the texts shown, in the middle of the screen.
class EditDialog : public QDialog
{
    Q_OBJECT

protected:
    explicit EditDialog(QWidget* parent);

    // Call once the controls exist: a click on OK and Enter run `confirm` (which checks, saves and
    // closes as the dialog does it); a click on Cancel and Esc close the dialog unsaved. `other`,
    // when given, is asked for every other event of the dialog's controls (PreviewEnterEsc).
    void setUpOkCancel(QAbstractButton* ok, QAbstractButton* cancel, const std::function<void()>& confirm,
                       const KeyAnswer& other = {});
    // OK's and Cancel's pictures and captions in the current language.
    void translateOkCancel();

    // From now on every save runs as long work of the dialog, with the progress "SavingData" (a
    // save that may write large documents): the save then takes values only, no widget.
    void saveAsLongWork() { m_longSave = true; }
    // Runs a save (as long work when asked for); a failure (a database or file error, any error of
    // the program) is shown as the operation's standard error. True when it succeeded; false, and
    // the dialog stays open, after a failure or when the save was stopped (nothing to tell then).
    bool trySave(const std::function<void()>& save,
                 const QString& operationKey = QStringLiteral("CantSaveData"));
    // trySave, then closes the dialog with Accepted when it succeeded.
    bool saveAndAccept(const std::function<void()>& save);

    // The size the form was designed with, kept from now on: the fixed size of a dialog of one size,
    // or the least size of a resizable one. Call once the form is set up.
    void keepDesignedSize();
    // The same for a dialog that keeps one size whatever its form allows.
    void keepOneSize();
    // The designed size, grown where the texts and items now shown need more room.
    void fitToTexts();
    // fitToTexts, and the dialog in the middle of the screen; at every showing, after the texts.
    void fitAndCentre();

private:
    QAbstractButton* m_ok = nullptr;
    QAbstractButton* m_cancel = nullptr;
    bool m_longSave = false;
    QSize m_fixedSize; // of a dialog of one size; invalid for a resizable one
    QSize m_leastSize; // the designed least size of a resizable dialog
};
