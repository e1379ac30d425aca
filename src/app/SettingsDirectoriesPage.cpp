/*
 * Edits the three folders of the settings: export, database and backup. load shows the export
 * folder from Settings::ExportFolder() and the other two from the Ini, falling back to the data
 * folder and the default backup folder derived from it; the browse buttons and the Defaults button
 * change the fields. check runs CheckSettingsFolders on the field texts and keeps its finding on
 * the export folder; createExportFolder makes that folder when it was found missing; collect adds
 * a trailing slash in each field and writes the three texts into the batch.
 */
#include "app/SettingsDirectoriesPage.h"

#include <QDir>

#include "app/SettingsChecks.h"
#include "core/AppContext.h"
#include "core/FileNames.h"
#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/InputDialogs.h"
#include "gui/MessageBoxes.h"
#include "gui/SystemMessages.h"
#include "ui_TfmNastaveni.h"

SettingsDirectoriesPage::SettingsDirectoriesPage(Ui::TfmNastaveni& ui, QWidget* window)
    : SettingsPage(ui, window)
{
    // The folder choices have no caption of their own: a folder picture says what they do.
    for (QPushButton* browse : {m_ui.BitBtn1, m_ui.BitBtn2, m_ui.BitBtn3})
        browse->setIcon(AppIcon(62));
    // Each browse button passes its field's index: 0 export, 1 database, 2 backup, matching the
    // order of the fields and titles arrays in chooseFolder.
    connect(m_ui.BitBtn1, &QPushButton::clicked, this, [this] { chooseFolder(0); });
    connect(m_ui.BitBtn2, &QPushButton::clicked, this, [this] { chooseFolder(1); });
    connect(m_ui.BitBtn3, &QPushButton::clicked, this, [this] { chooseFolder(2); });
    connect(m_ui.btVychoziAdresare, &QPushButton::clicked, this, &SettingsDirectoriesPage::defaults);
}

void SettingsDirectoriesPage::translate()
{
    for (QPushButton* browse : {m_ui.BitBtn1, m_ui.BitBtn2, m_ui.BitBtn3})
        browse->setToolTip(Preloz("Buttons", "Browse"));
    m_ui.lblExportCesta->setText(Preloz("Settings", "ExportDir"));
    m_ui.lblDBCesta->setText(Preloz("Settings", "DBDir"));
    m_ui.lblBkpCesta->setText(Preloz("Settings", "BkpDir"));
    m_ui.btVychoziAdresare->setText(Preloz("Buttons", "Defaults"));
}

void SettingsDirectoriesPage::load(const Ini& ini)
{
    const QString data = appContext().DataFolder;
    m_ui.ledExportCesta->setText(Settings::ExportFolder());
    m_ui.ledDBCesta->setText(Settings::AdresarDatabaze.read(ini, data));
    // The fallback is derived from the data folder just as defaults() derives it, so a missing key
    // shows the same backup folder as the Defaults button.
    m_ui.ledBkpCesta->setText(Settings::AdresarZalohy.read(ini, Settings::DefaultBackupFolder(data)));
}

std::optional<SettingsProblem> SettingsDirectoriesPage::check()
{
    const SettingsFolders folders =
        CheckSettingsFolders(m_ui.ledExportCesta->text(), m_ui.ledDBCesta->text(), m_ui.ledBkpCesta->text());
    // Kept whatever the problem, so createExportFolder acts on this check's finding and not an
    // older one.
    m_exportMissing = folders.exportMissing;
    switch (folders.problem) {
    case SettingsFolders::Problem::None:
        return std::nullopt;
    // A missing export folder that cannot be made is told as a system error; a path that is a file
    // falls out of the switch to a plain error. Either way the path is that of the folder with the
    // problem.
    case SettingsFolders::Problem::CannotCreate:
        return SettingsProblem{SettingsProblem::Box::SystemError,
                               FillPlaceholders(Preloz("Settings", "CantCreateDir"), {folders.path})};
    case SettingsFolders::Problem::NotAFolder:
        break;
    }
    return SettingsProblem{SettingsProblem::Box::Error,
                           FillPlaceholders(Preloz("Settings", "NotAFolder"), {folders.path})};
}

bool SettingsDirectoriesPage::createExportFolder()
{
    // Nothing to make when check found the export folder there.
    if (!m_exportMissing)
        return true;
    const QString exportFolder = m_ui.ledExportCesta->text();
    // The warning comes before mkdir, so it shows even when making fails and a system error
    // follows. QDir().mkdir makes one level only, which is why CheckSettingsFolders asks for a
    // parent that is there.
    ShowWarning(Preloz("Settings", "ExportDirDoesntExists"));
    if (QDir().mkdir(exportFolder))
        return true;
    ShowSystemError(FillPlaceholders(Preloz("Settings", "CantCreateDir"), {exportFolder}));
    return false;
}

void SettingsDirectoriesPage::collect(SettingsBatch& batch)
{
    // The slash goes into the fields themselves, so after collect the page shows exactly the texts
    // written to the batch.
    for (QLineEdit* folder : {m_ui.ledExportCesta, m_ui.ledDBCesta, m_ui.ledBkpCesta})
        folder->setText(WithTrailingSlash(folder->text()));
    batch.set(Settings::AdresarExport, m_ui.ledExportCesta->text())
        .set(Settings::AdresarDatabaze, m_ui.ledDBCesta->text())
        .set(Settings::AdresarZalohy, m_ui.ledBkpCesta->text());
}

QString SettingsDirectoriesPage::databaseFolder() const
{
    return m_ui.ledDBCesta->text();
}

void SettingsDirectoriesPage::chooseFolder(int which)
{
    QLineEdit* const fields[] = {m_ui.ledExportCesta, m_ui.ledDBCesta, m_ui.ledBkpCesta};
    const QString titles[] = {Preloz("Settings", "ChooseExportDir"), Preloz("Settings", "ChooseDBDir"),
                              Preloz("Settings", "ChooseBkpDir")};
    // Captured before the picker opens, so the choice can be compared with the database folder as
    // it was.
    tmp_adr = m_ui.ledDBCesta->text();
    QString folder;
    // Cancelling the picker leaves every field as it was.
    if (!SelectFolderDialog(titles[which], &folder))
        return;
    fields[which]->setText(folder);
    // Only a new database folder goes further. For the export or backup field, or the same
    // database folder written another way (cleanPath makes D:/db/ and D:/db equal), the choice
    // ends here.
    if (which != 1 || QDir::cleanPath(folder) == QDir::cleanPath(tmp_adr))
        return;
    // On Yes the backup field becomes the new database folder's backup subfolder with a trailing
    // slash, e.g. D:/db gives D:/db/backup/; the restart notice follows either way.
    if (ShowQuestion(Preloz("Settings", "ChangeDirsAutomatically")) == ResultYes)
        m_ui.ledBkpCesta->setText(WithTrailingSlash(QDir(folder).filePath(QStringLiteral("backup"))));
    ShowInfo(Preloz("Settings", "ApplySettingsRestartProg"));
}

void SettingsDirectoriesPage::defaults()
{
    // Reads the data folder the same way load does; nothing is saved here, only the fields change
    // until collect runs.
    const QString data = appContext().DataFolder;
    m_ui.ledExportCesta->setText(Settings::DefaultExportFolder(data));
    m_ui.ledDBCesta->setText(data);
    m_ui.ledBkpCesta->setText(Settings::DefaultBackupFolder(data));
}
