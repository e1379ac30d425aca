#pragma once

#include <functional>

#include "gui/EditDialog.h"
#include "maintenance/MaintenanceData.h"

class QPushButton;

// What the item and inspection dialogs share beyond every edit dialog's keys, save and size: the
// New/Edit mode and the record's id, the caption by mode, and the save of the current vehicle's
// record.
class MaintenanceEditDialog : public EditDialog
{
    Q_OBJECT

public:
    Maintenance::EditMode mode() const { return m_mode; }
    virtual void btOkClick() = 0;

protected:
    explicit MaintenanceEditDialog(QWidget* parent);
    // Call once the form is set up: OK and Cancel wired, every control's keys previewed, the
    // designed size kept as the dialog's one size.
    void setUpButtons(QPushButton* ok, QPushButton* cancel);
    // The images and captions of OK and Cancel, the size fitted and the dialog centred; from
    // showEvent, after the other texts.
    void showButtons();
    // The mode, the record and the caption for a prepare.
    void begin(Maintenance::EditMode mode, qint64 id);
    // Saves the current vehicle's record (returns its id) and closes with OK; a failure is
    // reported as "CantSaveData" and the dialog stays open.
    void saveAndClose(const std::function<qint64(int vehicleId)>& save);

    qint64 m_id = 0;

private:
    Maintenance::EditMode m_mode = Maintenance::EditMode::New;
};
