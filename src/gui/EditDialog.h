#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QSize>
#include <QString>

#include "gui/Acting.h"
#include "gui/WindowKeys.h"

class Database;
class QAbstractButton;

// What every dialog that edits a record shares: OK and Cancel, also as Enter and Esc wherever the
// focus is in the dialog's own widgets (a memo too; an open drop-down list keeps its keys); the
// save behind OK, under the dialog's busy notice where it has one, whose failure is shown as the
// standard error and keeps the dialog open with what the user typed; the designed size, grown to
// the texts shown, in the middle of the screen. A record book (a list of records with the fields
// of one beside it, Save and Close) shares the save and the keys, with Save in OK's place and Close
// in Cancel's.
class EditDialog : public QDialog
{
    Q_OBJECT

public:
    // What Enter does in a record book: Save, or what the control with the focus does with it (a
    // line break in a note that is the book's main field).
    enum class EnterKey { Saves, StaysWithControl };

protected:
    explicit EditDialog(QWidget* parent);

    // Call once the controls exist: a click on OK and Enter run `confirm` (which checks, saves and
    // closes as the dialog does it); a click on Cancel and Esc close the dialog unsaved. `other`,
    // when given, is asked for every other event of the dialog's controls (PreviewEnterEsc).
    void setUpOkCancel(QAbstractButton* ok, QAbstractButton* cancel, const std::function<void()>& confirm,
                       const KeyAnswer& other = {});
    // OK's and Cancel's pictures and captions in the current language.
    void translateOkCancel();

    // Call once the controls of a record book exist: a click on `save` runs `confirm` (which checks,
    // saves through trySave and readies the fields for the next record; the window stays open), and
    // so does Enter when `enter` says so; Esc clicks `close`, whose own reaction closes the window
    // as the book closes. Keys count as for setUpOkCancel: wherever the focus is in the window's own
    // widgets, `other` asked for every other event. Enter left to the controls wants buttons that
    // are no default buttons (autoDefault off), or the dialog's Enter would click one.
    void setUpSaveClose(QAbstractButton* save, QAbstractButton* close, const std::function<void()>& confirm,
                        EnterKey enter, const KeyAnswer& other = {});

    // From now on every save runs as long work of the dialog, with the progress "SavingData" (a
    // save that may write large documents): the save then takes values only, no widget. The
    // worker of long work gets ready while the dialog shows (LongWork::prepareWorker, with
    // `warmUp`: reads of what the save will read), so that the first save does not wait for its
    // attachment.
    void saveAsLongWork(std::function<void(Database&)> warmUp = {})
    {
        m_longSave = true;
        m_warmUp = std::move(warmUp);
    }
    // Runs a save (as long work when asked for); a failure (a database or file error, any error of
    // the program) is shown as the operation's standard error. True when it succeeded; false, and
    // the dialog stays open, after a failure or when the save was stopped (nothing to tell then).
    bool trySave(const std::function<void()>& save,
                 const QString& operationKey = QStringLiteral("CantSaveData"));
    // trySave for a save whose failure names the operation by the step it had reached: asked for
    // the operation after the failure.
    bool trySave(const std::function<void()>& save, const std::function<QString()>& operationKey);
    // trySave for a save that stores in one transaction of the database it is given: the work's own
    // attachment as long work, committed unless the save was stopped meanwhile (a stop up to the
    // commit stores nothing); else the program's database.
    bool tryStore(const std::function<void(Database&)>& store,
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

    bool event(QEvent* event) override;

private:
    // The long work a save runs as, when the dialog asked for it.
    std::optional<Acting::AsLongWork> savingWork();

    QAbstractButton* m_ok = nullptr;
    QAbstractButton* m_cancel = nullptr;
    bool m_longSave = false;
    std::function<void(Database&)> m_warmUp;
    QSize m_fixedSize; // of a dialog of one size; invalid for a resizable one
    QSize m_leastSize; // the designed least size of a resizable dialog
};
