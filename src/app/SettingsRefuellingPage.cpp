/*
 * Fills the Refueling page, resolves the chosen code-list names to ids and deletes remembered
 * notes. load reads the check boxes, fills the three code-list combos from the database and reads
 * the notes section. check then turns the combos' texts into ids in m_defaults, and collect writes
 * those ids, so collect depends on check having run first. When the code lists could not be read,
 * check keeps the stored ids instead. Notes are reread from the settings file whenever their combo
 * drops down, and they are deleted straight from the file, outside the window's batch.
 */
#include "app/SettingsRefuellingPage.h"

#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "ui_TfmNastaveni.h"

namespace
{

const QString kNotesSection = QStringLiteral("PosledniTextyTankovani");

} // namespace

SettingsRefuellingPage::SettingsRefuellingPage(Ui::TfmNastaveni& ui, QWidget* window)
    : SettingsPage(ui, window)
{
    // Two items stand for not computing and computing points. translate gives them their texts by
    // index, and collect saves that index.
    m_ui.cboPouzivatBody->addItems({QString(), QString()});
    m_ui.btSmazatPosledniTextyTankovani->setIcon(AppIcon(9));
    connect(m_ui.cboPosledniTextyTankovani, &DropDownCombo::aboutToDropDown, this,
            &SettingsRefuellingPage::readNotes);
    connect(m_ui.btSmazatPosledniTextyTankovani, &QPushButton::clicked, this,
            &SettingsRefuellingPage::deleteNotes);
}

void SettingsRefuellingPage::translate()
{
    m_ui.StaticText6->setText(Preloz("Settings", "PredefinedValues"));
    m_ui.Label10->setText(Preloz("Settings", "FuelType"));
    m_ui.Label11->setText(Preloz("Settings", "PaymentType"));
    m_ui.Label14->setText(Preloz("Settings", "PetrolStation"));
    m_ui.cbStandardDoRezervy->setText(Preloz("Settings", "RefueledReserve"));
    m_ui.cbStandardDoPlne->setText(Preloz("Settings", "RefueledFull"));
    m_ui.StaticText7->setText(Preloz("Settings", "Other"));
    m_ui.Label12->setText(Preloz("Settings", "LastNotes"));
    m_ui.Label16->setText(Preloz("Settings", "LastNotesTip"));
    m_ui.Label15->setText(Preloz("Settings", "FidelityPoints"));
    m_ui.cboPouzivatBody->setItemText(0, Preloz("Other", "DontCompute"));
    m_ui.cboPouzivatBody->setItemText(1, Preloz("Other", "Compute"));
    m_ui.btSmazatPosledniTextyTankovani->setToolTip(Preloz("Hints", "DelRecord"));
}

void SettingsRefuellingPage::load(const Ini& ini)
{
    // Code lists that cannot be read leave their combos empty and their stored ids as they are;
    // every other control still shows its stored value, so nothing unread is saved.
    m_ui.cbStandardDoRezervy->setChecked(Settings::StandardDoRezervy.read(ini));
    m_ui.cbStandardDoPlne->setChecked(Settings::StandardDoPlne.read(ini));
    m_codeListsRead = readCodeLists(ini);
    // Clamped to 0..1, so any stored value still selects one of the two items; a stored 5 shows as
    // 1 and a stored -2 as 0.
    m_ui.cboPouzivatBody->setCurrentIndex(qBound(0, Settings::PouzivatBody.read(ini), 1));
    readNotes();
}

bool SettingsRefuellingPage::readCodeLists(const Ini& ini)
{
    // Each combo is paired with a member pointer into RefuellingDefaultChoices, so one loop serves
    // all three lists.
    const struct {
        QComboBox* combo;
        DefaultChoice RefuellingDefaultChoices::*choice;
    } lists[] = {{m_ui.cboStandardniPlatba, &RefuellingDefaultChoices::payment},
                 {m_ui.cboStandardniPHM, &RefuellingDefaultChoices::fuel},
                 {m_ui.cboStandardniPumpa, &RefuellingDefaultChoices::station}};
    // The combos are cleared before the read, so a failed read leaves them empty.
    for (const auto& l : lists)
        l.combo->clear();
    const RefuellingDefaults stored{Settings::StandardniPlatba.read(ini), Settings::StandardniPHM.read(ini),
                                    Settings::StandardniPumpa.read(ini)};
    RefuellingDefaultChoices choices;
    // On a failed transaction the combos stay empty, and the false result tells check to keep the
    // stored ids.
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { choices = ReadRefuellingDefaultChoices(db, stored); }))
        return false;
    for (const auto& l : lists) {
        const DefaultChoice& choice = choices.*l.choice;
        l.combo->addItems(choice.names);
        // An empty chosen name selects nothing (-1), and a name that is not in the list also gives
        // -1 from findText.
        l.combo->setCurrentIndex(
            choice.chosen.isEmpty() ? -1 : l.combo->findText(choice.chosen, Qt::MatchExactly));
    }
    return true;
}

std::optional<SettingsProblem> SettingsRefuellingPage::check()
{
    // The combos hold no lists from this showing, so the ids from the settings file are carried
    // over unchanged.
    if (!m_codeListsRead) {
        const Ini& ini = settings();
        m_defaults = {Settings::StandardniPlatba.read(ini), Settings::StandardniPHM.read(ini),
                      Settings::StandardniPumpa.read(ini)};
        return std::nullopt;
    }
    if (Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            m_defaults = FindRefuellingDefaults(db, m_ui.cboStandardniPlatba->currentText(),
                                                m_ui.cboStandardniPHM->currentText(),
                                                m_ui.cboStandardniPumpa->currentText());
        }))
        return std::nullopt;
    // Told means the transaction has already reported its failure, so the window adds no text and
    // writes nothing.
    return SettingsProblem{SettingsProblem::Box::Told, {}};
}

void SettingsRefuellingPage::collect(SettingsBatch& batch)
{
    using namespace Settings;
    // The three ids come from m_defaults as check found them, not from the combos.
    batch.set(StandardniPlatba, m_defaults.payment)
        .set(StandardniPHM, m_defaults.fuel)
        .set(StandardniPumpa, m_defaults.station)
        .set(PouzivatBody, m_ui.cboPouzivatBody->currentIndex())
        .set(StandardDoRezervy, m_ui.cbStandardDoRezervy->isChecked())
        .set(StandardDoPlne, m_ui.cbStandardDoPlne->isChecked());
}

void SettingsRefuellingPage::readNotes()
{
    // Cleared first, so the list shows only what the section holds now.
    m_ui.cboPosledniTextyTankovani->clear();
    m_ui.cboPosledniTextyTankovani->addItems(settings().ReadSection(kNotesSection));
}

void SettingsRefuellingPage::deleteNotes()
{
    DropDownCombo* notes = m_ui.cboPosledniTextyTankovani;
    Ini& ini = settings();
    bool saved = true;
    // When Shift alone is held, every listed note is deleted; otherwise only the selected one is.
    if (platform().keyboardModifiers() == Qt::ShiftModifier) {
        SettingsBatch batch(ini);
        for (int i = 0; i < notes->count(); ++i)
            ini.DeleteKey(kNotesSection, notes->itemText(i));
        // The list is cleared only when the commit succeeds, so a failed write leaves the notes
        // visible.
        saved = batch.commit();
        if (saved)
            notes->clear();
    } else {
        const int index = notes->currentIndex();
        // With no note selected there is nothing to delete.
        if (index < 0)
            return;
        saved = ini.DeleteKey(kNotesSection, notes->itemText(index));
        if (saved) {
            notes->removeItem(index);
            // Selects the note before the removed one; removing the first gives -1, which leaves
            // nothing selected.
            notes->setCurrentIndex(index - 1);
        }
    }
    // Either branch reports a failed write as settings not saved.
    if (!saved)
        ShowSettingsNotSaved(ini);
}
