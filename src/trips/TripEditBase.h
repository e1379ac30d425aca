#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "store/Database.h"
#include "trips/TripEdit.h"

class QLabel;
class QLineEdit;

// What the trip editors share: the mode, set together with the caption; the hidden labels the
// opener fills (record, vehicle, driver and customer ids as text, "NULL" for none, empty for
// "do not change" in a multiple edit); the driver and customer pickers and their clear buttons;
// Enter (also in a memo) confirms and Esc cancels; OK in a single-record mode runs the checks
// and the write in one transaction, and any failure keeps the editor open with its input.
class TripEditBase : public QDialog
{
    Q_OBJECT

public:
    Trips::EditMode mode() const { return m_mode; }
    // The mode and its caption, composed from the language file now.
    void setMode(Trips::EditMode mode);

    QLabel* lbId;
    QLabel* lbIdAuta;
    QLabel* lbIdRidice;
    QLabel* lbIdZakaznika;

    // OK: a multiple edit only closes (its opener writes); the other modes check and write.
    void btOkClick();

protected:
    explicit TripEditBase(QWidget* parent);

    virtual QString captionOf(Trips::EditMode mode) const = 0;
    // Checks and writes the record; false keeps the editor open.
    virtual bool confirm() = 0;
    virtual void FormShow() = 0;

    // Call once the controls exist: the window sees their keys first.
    void previewKeys();
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void pickDriver(QLineEdit* field);
    void pickCustomer(QLineEdit* field);
    // A clear button: a filled field becomes "no one"; an empty one in a multiple edit becomes
    // "do not change".
    void clearPerson(QLabel* idLabel, QLineEdit* field);

    // Runs `check` and, when it passes, `write`, in one transaction of the program's connection:
    // a failed check shows its message, a database error the standard text; nothing half-written
    // stays. True when the record was written.
    bool checkAndWrite(const std::function<std::optional<Trips::TripMessage>(Database&)>& check,
                       const std::function<void(Database&)>& write);

private:
    Trips::EditMode m_mode = Trips::EditMode::New;
};
