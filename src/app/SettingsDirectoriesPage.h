#pragma once

#include "app/SettingsPage.h"

// The Directories page: the export, database and backup folders.
class SettingsDirectoriesPage : public SettingsPage
{
    Q_OBJECT

public:
    SettingsDirectoriesPage(Ui::TfmNastaveni& ui, QWidget* window);

    void translate() override;
    void load(const Ini& ini) override;
    // A folder that is a file, or an export folder that cannot be created.
    std::optional<SettingsProblem> check() override;
    void collect(SettingsBatch& batch) override;

    // Once every page passed its check: a missing export folder is made, after a warning; false
    // when it could not be (told).
    bool createExportFolder();
    QString databaseFolder() const;

private:
    void chooseFolder(int which);
    void defaults();

    QString tmp_adr;              // the database folder as it was when its picker opened
    bool m_exportMissing = false; // found by the check
};
