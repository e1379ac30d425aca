#pragma once

#include <functional>
#include <optional>

#include <QList>

#include "core/TextAid.h"
#include "gui/EditDialog.h"
#include "office/Contacts.h"

class QComboBox;
class QDateTime;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the office's record dialogs share: the mode word in the hidden label lblAkce, the
// preparation of a change, the showing of a new record, OK (check, then save by the mode), the
// memo's typing limit and the read-only time stamp; keys, save and size as every edit dialog's. A
// dialog returns Accepted only after a successful save; a failed check or save keeps it open with
// what the user typed.
class OfficeEditDialog : public EditDialog
{
    Q_OBJECT

public:
    static constexpr int kNoteLength = 100; // the memo's typing limit, the width of the note columns

    // The mode word in the hidden label lblAkce: "pridat" (new record; the fields are cleared and
    // the lists refilled when the dialog is shown) or "upravit" (change the record prepared by
    // prepareEdit; showing keeps the fields). Any other word saves nothing.
    void setAction(const QString& word);
    QString action() const;
    // For "upravit": clears the fields, refills the choice lists, reads record `id` into the
    // controls and keeps the id for the save. Returns false, after showing "CantObtainData" (with
    // the engine's reason when the read failed), if it cannot be read or no longer exists.
    bool prepareEdit(int id);

    void btOKClick();

protected:
    explicit OfficeEditDialog(QWidget* parent);
    // Called once the form is set up and sized as designed (a fixed size, or a size and a minimum
    // size): the controls the dialog shares (a dialog without a time stamp passes none).
    void setUpControls(QLabel* mode, QPushButton* ok, QPushButton* cancel, QPlainTextEdit* memo,
                       QLineEdit* stamp = nullptr);

    // The captions of the dialog's own controls, at every showing.
    virtual void translate() = 0;
    // Fills the choice lists afresh with nothing chosen; throws on a database error.
    virtual void fillLists() = 0;
    // Puts record id into the controls; false when there is none. Throws on a database error.
    virtual bool readRecord(int id) = 0;
    // The check of what was typed: its message, and the field that then gets the focus.
    virtual std::optional<LangKey> check() const = 0;
    virtual QWidget* refusedField(const LangKey& refusal) const
    {
        Q_UNUSED(refusal);
        return nullptr;
    }
    // The dialog's own fields beyond its edits and memo, cleared with them.
    virtual void clearOwnFields() {}
    // What a new record starts with once the fields are cleared and the lists filled.
    virtual void newRecordShown() {}
    // Saves what was typed as record id (0: a new record); throws on a database error.
    virtual void save(int id) const = 0;

    // Refills a choice list after its rows may have changed (RefillKeepingChoice); a read error is
    // shown and leaves the list as it was.
    void refill(QComboBox* list, const std::function<QList<NamedId>()>& read);
    // A code-list button: runs the code list's command, then refills the list.
    void runCodeList(const QString& command, QComboBox* list, const std::function<QList<NamedId>()>& read);
    // The stored time of the last save in the program's date-time format; empty without one.
    static QString stampText(const QDateTime& savedAt);

    void showEvent(QShowEvent* event) override;

private:
    void clearFields();

    QLabel* m_mode = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    int m_id = 0; // the record "upravit" saves; 0 while none is prepared
};

// The drop-down lists of the office's edit dialogs: each entry shows a row's name and carries its
// id, so a choice is stored by id even where two rows share a name.
// Fills the list afresh in the order given, with nothing chosen.
void FillChoiceList(QComboBox* combo, const QList<NamedId>& entries);
// The chosen row's id; 0 for none.
int ChosenId(const QComboBox* combo);
// Chooses the row with this id; nothing when the list has none (or id is 0).
void ChooseId(QComboBox* combo, int id);
// Refills the list after its code list may have changed: the row chosen before stays chosen
// while it still has the name it had, else the first entry is chosen (nothing when the list is
// empty).
void RefillKeepingChoice(QComboBox* combo, const QList<NamedId>& entries);
