#pragma once

#include "app/SettingsPage.h"

// The Vehicles page: the vehicle chosen, the vehicle list's look and how far ahead maintenance is
// announced.
class SettingsVehiclesPage : public SettingsPage
{
    Q_OBJECT

public:
    SettingsVehiclesPage(Ui::TfmNastaveni& ui, QWidget* window);

    void translate() override;
    void load(const Ini& ini) override;
    void collect(SettingsBatch& batch) override;

    // The distance unit beside the distance ahead.
    void showDistanceUnit(const QString& unit);
    // The index of the vehicle chosen in the main window's list; -1 for none.
    int chosenVehicleIndex() const;

private:
    void readVehicles();
    void defaults();

    int itemindex = -1; // the vehicle combo's index while its list is open
};
