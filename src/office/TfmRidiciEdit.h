#pragma once

#include <memory>

#include <QDialog>
#include <QString>

#include "office/Drivers.h"

namespace Ui
{
class TfmRidiciEdit;
}

// The driver edit dialog: names, date of birth, position, note and the licence groups he holds.
// It saves the driver itself and closes with OK only after a save that succeeded; a failed check
// or a failed save keeps it open with what was typed. Enter saves and Esc cancels wherever the
// focus is, the note included.
class TfmRidiciEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TfmRidiciEdit(QWidget* parent = nullptr);
    ~TfmRidiciEdit() override;

    Ui::TfmRidiciEdit* ui() const { return m_ui.get(); }

    // The mode word in the hidden label lblAkce: "pridat" (new record; the fields are cleared and
    // the lists refilled when the dialog is shown) or "upravit" (change the record prepared by
    // prepareEdit; showing keeps the fields). Any other word saves nothing.
    void setAction(const QString& word);
    QString action() const;
    // For "upravit": clears the fields, refills the choice lists, reads record `id` (and for a
    // driver his groups) into the controls and keeps the id for the save. Returns false, after
    // showing the standard error ("CantObtainData") when the read fails, if it cannot be read
    // or no longer exists.
    bool prepareEdit(int id);

    // The driver as the controls hold him (with the prepared id in mode "upravit").
    Drivers::Driver driver() const;

public slots:
    void btOKClick();
    void BitBtn1Click(); // adds groups from the picker
    void BitBtn2Click(); // removes the selected groups
    void BitBtn3Click(); // the positions' code list, then the refill
    void BitBtn4Click(); // no position

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void translate();
    void clearFields();
    // Fills the positions afresh; false after showing the error when they cannot be read.
    bool fillPositions();
    void keepNoteWithinLimit();

    std::unique_ptr<Ui::TfmRidiciEdit> m_ui;
    int m_id = 0;         // the driver being changed; 0 for a new one
    int m_noteLength = 0; // the note's length before the last change
};
