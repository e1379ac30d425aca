#pragma once

#include <memory>

#include "gui/EditDialog.h"

namespace Ui
{
class TfmVymenaTacho;
}

// The current vehicle's one odometer replacement, a record book of one record: the stored one in
// the frame at the top, the date and the two readings of a new one (or of the stored one, after
// Edit) beneath. Save refuses a replacement that a later refuelling or trip contradicts unless
// Shift is held. Esc closes; Enter is left to the controls.
class TfmVymenaTacho : public EditDialog
{
    Q_OBJECT

public:
    explicit TfmVymenaTacho(QWidget* parent = nullptr);
    ~TfmVymenaTacho() override;

    // The Odometer replacement command: shown modally on the current vehicle.
    void showForCurrentVehicle();

    // Shows the stored replacement in the frame and enables Edit and Delete when there is one.
    void ZobrazAktUdaje();

    void btUpravitClick();
    void btUlozitClick();
    void btSmazatClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TfmVymenaTacho> m_ui;
    bool m_changed = false; // a replacement was saved or deleted during this showing
};
