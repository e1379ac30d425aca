/*
 * Shows, collects and resets the Other page's values: three colour swatches, three check boxes and
 * the deviation percentage field. The constructor wires the defaults button, gives the swatches to
 * the base page for click handling and registers the percentage field as limited. With that, load
 * fills every control from the settings file, and collect writes back the stored percentage while
 * nobody has changed the field.
 */
#include "app/SettingsOtherPage.h"

#include "core/TextAid.h"
#include "ui_TfmNastaveni.h"

SettingsOtherPage::SettingsOtherPage(Ui::TfmNastaveni& ui, QWidget* window) : SettingsPage(ui, window)
{
    connect(m_ui.btVychoziOstatni, &QPushButton::clicked, this, &SettingsOtherPage::defaults);
    // Each swatch takes its own default colour here, and load then replaces it with the stored
    // colour.
    watchSwatches({m_ui.Panel2, m_ui.Panel3, m_ui.Panel4});
    // The field's range may clamp the stored value when it is shown, so it is registered to keep
    // the stored number until the user edits it.
    setLimitedFields({m_ui.edProcOdchylka});
}

void SettingsOtherPage::translate()
{
    for (QLabel* label : {m_ui.Label19, m_ui.Label20})
        label->setText(Preloz("Settings", "RMBDefaultColour"));
    m_ui.StaticText10->setText(Preloz("Settings", "RideBookTree"));
    m_ui.Label21->setText(Preloz("Settings", "FontColourYear"));
    m_ui.Label22->setText(Preloz("Settings", "FontColourMonth"));
    m_ui.cbKJRokTucne->setText(Preloz("Settings", "Bold"));
    m_ui.cbKJMesicTucne->setText(Preloz("Settings", "Bold"));
    m_ui.cbOdlisitOpakVydaje->setText(Preloz("Settings", "DifferRecurExpenditures"));
    m_ui.Label25->setText(Preloz("Settings", "ColourInTreeview"));
    m_ui.Label24->setText(Preloz("Settings", "PercDevSuspRefuelings"));
    m_ui.btVychoziOstatni->setText(Preloz("Buttons", "Defaults"));
}

void SettingsOtherPage::load(const Ini& ini)
{
    SetSwatch(m_ui.Panel2, Settings::KnihaJizdBarvaRoku.read(ini));
    SetSwatch(m_ui.Panel3, Settings::KnihaJizdBarvaMesice.read(ini));
    m_ui.cbKJRokTucne->setChecked(Settings::KnihaJizdRokTucne.read(ini));
    m_ui.cbKJMesicTucne->setChecked(Settings::KnihaJizdMesicTucne.read(ini));
    m_ui.cbOdlisitOpakVydaje->setChecked(Settings::OdlisitOpakovaneVydaje.read(ini));
    SetSwatch(m_ui.Panel4, Settings::OpakVydajeBarva.read(ini));
    m_ui.edProcOdchylka->setValue(Settings::ProcOdchylka.read(ini));
}

void SettingsOtherPage::collect(SettingsBatch& batch)
{
    using namespace Settings;
    // While edProcOdchylka still holds what keepAsShown recorded, the value read from the settings
    // file is saved rather than the one shown.
    batch.set(KnihaJizdBarvaRoku, SwatchColour(m_ui.Panel2))
        .set(KnihaJizdBarvaMesice, SwatchColour(m_ui.Panel3))
        .set(KnihaJizdRokTucne, m_ui.cbKJRokTucne->isChecked())
        .set(KnihaJizdMesicTucne, m_ui.cbKJMesicTucne->isChecked())
        .set(OdlisitOpakovaneVydaje, m_ui.cbOdlisitOpakVydaje->isChecked())
        .set(OpakVydajeBarva, SwatchColour(m_ui.Panel4))
        .set(ProcOdchylka, savedValue(m_ui.edProcOdchylka, ProcOdchylka, m_ui.edProcOdchylka->value()));
}

// Only the swatches and check boxes go back to their defaults; the percentage field keeps what it
// shows, so its stored value is saved unless it was edited.
void SettingsOtherPage::defaults()
{
    ResetSwatch(m_ui.Panel2);
    ResetSwatch(m_ui.Panel3);
    ResetSwatch(m_ui.Panel4);
    m_ui.cbKJRokTucne->setChecked(true);
    m_ui.cbKJMesicTucne->setChecked(true);
    m_ui.cbOdlisitOpakVydaje->setChecked(false);
}
