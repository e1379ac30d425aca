#pragma once

#include "app/SettingsPage.h"
#include "refuelling/RefuellingDefaults.h"

// The Refueling page: the defaults of a new refuelling (chosen from the code lists), the notes
// the refuelling editor remembers, and the fidelity points.
class SettingsRefuellingPage : public SettingsPage
{
    Q_OBJECT

public:
    SettingsRefuellingPage(Ui::TfmNastaveni& ui, QWidget* window);

    void translate() override;
    void load(const Ini& ini) override;
    // The ids of the defaults chosen, read from the database.
    std::optional<SettingsProblem> check() override;
    void collect(SettingsBatch& batch) override;

private:
    bool readCodeLists(const Ini& ini);
    void readNotes();
    void deleteNotes();

    bool m_codeListsRead = false;  // the code-list combos hold the lists of this showing
    RefuellingDefaults m_defaults; // found by the check
};
