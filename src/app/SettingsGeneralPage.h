#pragma once

#include "app/SettingsPage.h"

// The General page: the lists' look, the average consumption that marks rows, deletion
// confirmation, font size, backups and what the program does at its start.
class SettingsGeneralPage : public SettingsPage
{
    Q_OBJECT

public:
    SettingsGeneralPage(Ui::TfmNastaveni& ui, QWidget* window);

    void translate() override;
    void load(const Ini& ini) override;
    void collect(SettingsBatch& batch) override;

    // The average (litres per 100 km) in the consumption unit in force.
    void showAverage(double litresPer100km);
    // The consumption unit in force beside the average.
    void showConsumptionUnit();

private:
    void defaults();
    void toleranceToggled(bool on);
    // The average's number, its arrows and the tolerance are one field: greyed out together.
    void enableAverage(bool on);
    void averageStepped(int position);
};
