#pragma once

#include "app/SettingsPage.h"

// The Other page: the trip book tree's colours and bold rows, the ledgers' recurring rows, and
// the deviation that makes a refuelling suspicious.
class SettingsOtherPage : public SettingsPage
{
    Q_OBJECT

public:
    SettingsOtherPage(Ui::TfmNastaveni& ui, QWidget* window);

    void translate() override;
    void load(const Ini& ini) override;
    void collect(SettingsBatch& batch) override;

private:
    void defaults();
};
