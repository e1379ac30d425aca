#pragma once

#include <memory>

#include "maintenance/MaintenanceEditDialog.h"

class QMenu;

namespace Ui
{
class TfmUdrzbaEdit;
}

// The maintenance item dialog: what is watched (odometer, date or both), the alert values and
// whether and how often the item repeats. OK refuses alert values already behind, unless Shift is
// held, and moves repeating ones forward by whole intervals first. Made once: Watch and Repeat
// keep their last state for the next new item.
class TfmUdrzbaEdit : public MaintenanceEditDialog
{
    Q_OBJECT

public:
    explicit TfmUdrzbaEdit(QWidget* parent = nullptr);
    ~TfmUdrzbaEdit() override;

    // Before showing: a new item empties the fields; an edited one is read by its id. False,
    // after "CantObtainData", when the read fails (the dialog is not to be shown).
    bool prepare(Maintenance::EditMode mode, qint64 id);
    QMenu* kilometrePresets() const { return m_kmMenu; }
    QMenu* monthPresets() const { return m_monthMenu; }

    void btOkClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int watch() const;
    void setWatch(int watch);
    void refuse(const QString& text);

    std::unique_ptr<Ui::TfmUdrzbaEdit> m_ui;
    QMenu* m_kmMenu = nullptr;
    QMenu* m_monthMenu = nullptr;
};
