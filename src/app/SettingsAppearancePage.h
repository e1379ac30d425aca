#pragma once

#include "app/SettingsPage.h"

// The Appearance page: the visual style, previewed while chosen.
class SettingsAppearancePage : public SettingsPage
{
    Q_OBJECT

public:
    SettingsAppearancePage(Ui::TfmNastaveni& ui, QWidget* window);

    void translate() override;
    void load(const Ini& ini) override;
    void collect(SettingsBatch& batch) override;

    // The styles listed afresh, none chosen.
    void fillStyles();

private:
    void styleChosen();
};
