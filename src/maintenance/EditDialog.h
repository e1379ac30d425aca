#pragma once

#include <functional>

#include <QDialog>

#include "maintenance/MaintenanceData.h"

class QPushButton;

// What the item and inspection dialogs share: the New/Edit mode and the record's id, the caption
// by mode, Enter as OK and Esc as Cancel wherever the focus is (the description too), and a save
// that keeps the dialog open with its input when it fails.
class MaintenanceEditDialog : public QDialog
{
    Q_OBJECT

public:
    Maintenance::EditMode mode() const { return m_mode; }
    virtual void btOkClick() = 0;

protected:
    explicit MaintenanceEditDialog(QWidget* parent);
    // Call once the form is set up: OK and Cancel wired, every control's keys previewed.
    void setUpButtons(QPushButton* ok, QPushButton* cancel);
    // The images and captions of OK and Cancel, the size fitted and the dialog centred; from
    // showEvent, after the other texts.
    void showButtons(QPushButton* ok, QPushButton* cancel);
    // The dialog keeps one size: the designed one, or more where its texts need it.
    void fitSize();
    // The mode, the record and the caption for a prepare.
    void begin(Maintenance::EditMode mode, qint64 id);
    // Saves the current vehicle's record (returns its id) and closes with OK; a failure is
    // reported as "CantSaveData" and the dialog stays open.
    void saveAndClose(const std::function<qint64(int vehicleId)>& save);
    bool eventFilter(QObject* watched, QEvent* event) override;

    qint64 m_id = 0;

private:
    Maintenance::EditMode m_mode = Maintenance::EditMode::New;
    QSize m_designedSize;
};
