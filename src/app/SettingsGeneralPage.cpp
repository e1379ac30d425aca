/*
 * Shows and collects the General page: table look, row colour, the average consumption with its
 * tolerance, deletion confirmation, font size, backups and start-up checks. The average lives as
 * text in lblPrumSpotreba, in the consumption unit in force. The spin box udPrumSpotreba has its
 * own text field hidden and serves only as arrows in whole tenths, while the tolerance box adds or
 * takes 0.09 from the label. collect parses the label back and turns it into litres per 100 km
 * before it is written.
 */
#include "app/SettingsGeneralPage.h"

#include <cmath>

#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "ui_TfmNastaveni.h"

namespace
{

// Numbers in the average-consumption label: the system's decimal separator, no grouping.
QString labelNumber(double value, char format, int precision)
{
    // A default-constructed QLocale follows the system's, so the decimal separator is the user's;
    // with grouping off 1234.5 shows with nothing between its thousands.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, format, precision);
}

} // namespace

SettingsGeneralPage::SettingsGeneralPage(Ui::TfmNastaveni& ui, QWidget* window) : SettingsPage(ui, window)
{
    // The average consumption has an up-down control only: the label beside its arrows shows the
    // number in the frame of a field.
    if (auto* text = m_ui.udPrumSpotreba->findChild<QLineEdit*>())
        text->hide();
    connect(m_ui.cbPrumSpotreba, &QCheckBox::toggled, this, &SettingsGeneralPage::enableAverage);
    connect(m_ui.cbTolerance, &QCheckBox::toggled, this, &SettingsGeneralPage::toleranceToggled);
    // showAverage blocks this signal while it moves the arrows, so averageStepped runs only when
    // the arrows move without that block, as when the user steps them.
    connect(m_ui.udPrumSpotreba, &QSpinBox::valueChanged, this, &SettingsGeneralPage::averageStepped);
    // The colour swatch is usable only while coloured rows are on; load sets the same link once
    // more directly.
    connect(m_ui.cbBarevneRadky, &QCheckBox::toggled, m_ui.Panel1, &QWidget::setEnabled);
    connect(m_ui.btVychoziHlavni, &QPushButton::clicked, this, &SettingsGeneralPage::defaults);
    watchSwatches({m_ui.Panel1});
    setLimitedFields({m_ui.ledVelPisma, m_ui.ledPocetZaloh});
}

void SettingsGeneralPage::translate()
{
    m_ui.StaticText1->setText(Preloz("Settings", "MainTable"));
    m_ui.cbPamatovatSloupce->setText(Preloz("Settings", "RememberColWidth"));
    m_ui.cbPrumSpotreba->setText(Preloz("Settings", "DifferRecs"));
    m_ui.cbTolerance->setText(Preloz("Settings", "Tolerance"));
    m_ui.cbPlatnaSpotreba->setText(Preloz("Settings", "ShowValidConsumptionOnly"));
    m_ui.StaticText2->setText(Preloz("Settings", "AllTables"));
    m_ui.cbMrizka->setText(Preloz("Settings", "DisplayGrid"));
    m_ui.cbBarevneRadky->setText(Preloz("Settings", "DifferRows"));
    m_ui.Label2->setText(Preloz("Settings", "RMBDefaultColour"));
    m_ui.cbPotvrzovatSmazani->setText(Preloz("Settings", "DelConfirmationRequire"));
    m_ui.lblVelPisma->setText(Preloz("Settings", "FontSize"));
    m_ui.StaticText5->setText(Preloz("Settings", "Backup"));
    m_ui.cbZalohaDB->setText(Preloz("Settings", "BackupDBStartup"));
    m_ui.lblPocetZaloh->setText(Preloz("Settings", "MaxBackups"));
    m_ui.cbOverovatNadrz->setText(Preloz("Settings", "CheckWrongRefuelings"));
    m_ui.cbAktualizacePriStartu->setText(Preloz("Settings", "CheckUpdatesStartup"));
    m_ui.cbInformator->setText(Preloz("Settings", "ShowNewsAtStartup"));
    m_ui.btVychoziHlavni->setText(Preloz("Buttons", "Defaults"));
}

void SettingsGeneralPage::load(const Ini& ini)
{
    m_ui.cbMrizka->setChecked(Settings::Mrizka.read(ini));
    m_ui.cbBarevneRadky->setChecked(Settings::BarevneRadky.read(ini));
    SetSwatch(m_ui.Panel1, Settings::BarvaRadku.read(ini));
    m_ui.cbPamatovatSloupce->setChecked(Settings::PamatovatSloupce.read(ini));
    m_ui.cbPrumSpotreba->setChecked(Settings::PrumSpotreba.read(ini));
    showAverage(Settings::PrumSpotrebaHodnota.read(ini));
    // The tolerance box is read from the shown text: a label ending in 9, such as 8.39, ticks it,
    // while 8.30 leaves it unticked.
    m_ui.cbTolerance->setChecked(m_ui.lblPrumSpotreba->text().endsWith(QLatin1Char('9')));
    m_ui.cbPlatnaSpotreba->setChecked(Settings::PlatnaSpotreba.read(ini));
    m_ui.cbPotvrzovatSmazani->setChecked(Settings::PotvrzovatSmazani.read(ini));
    m_ui.ledVelPisma->setValue(Settings::VelikostPisma.read(ini));
    m_ui.cbZalohaDB->setChecked(Settings::ZalohaDB.read(ini));
    m_ui.ledPocetZaloh->setValue(Settings::PocetZaloh.read(ini));
    m_ui.cbOverovatNadrz->setChecked(Settings::OverovatNadrz.read(ini));
    m_ui.cbAktualizacePriStartu->setChecked(Settings::AktualizacePriStartu.read(ini));
    m_ui.cbInformator->setChecked(Settings::Informator.read(ini));
    // Set directly because setChecked emits toggled only on a change; the swatch and the average's
    // controls must match the loaded boxes even when those boxes kept their state.
    m_ui.Panel1->setEnabled(m_ui.cbBarevneRadky->isChecked());
    enableAverage(m_ui.cbPrumSpotreba->isChecked());
}

void SettingsGeneralPage::collect(SettingsBatch& batch)
{
    using namespace Settings;
    bool ok = false;
    // The label, not the spin box, is the value saved, since it can carry the 0.09 the whole
    // tenths cannot. Unreadable text keeps what the Ini already holds; zero or less saves 0; any
    // other number goes through ConsumptionFromShown.
    double average = Ini::parseFloat(m_ui.lblPrumSpotreba->text(), &ok);
    if (!ok)
        average = PrumSpotrebaHodnota.read(batch.ini());
    else if (average <= 0)
        average = 0;
    else
        average = ConsumptionFromShown(average); // the file holds litres per 100 km

    batch.set(Mrizka, m_ui.cbMrizka->isChecked())
        .set(BarevneRadky, m_ui.cbBarevneRadky->isChecked())
        .set(BarvaRadku, SwatchColour(m_ui.Panel1))
        .set(PamatovatSloupce, m_ui.cbPamatovatSloupce->isChecked())
        .set(PotvrzovatSmazani, m_ui.cbPotvrzovatSmazani->isChecked())
        .set(PrumSpotreba, m_ui.cbPrumSpotreba->isChecked())
        .set(PrumSpotrebaHodnota, average)
        .set(PlatnaSpotreba, m_ui.cbPlatnaSpotreba->isChecked())
        .set(VelikostPisma, savedValue(m_ui.ledVelPisma, VelikostPisma, m_ui.ledVelPisma->value()))
        .set(ZalohaDB, m_ui.cbZalohaDB->isChecked())
        .set(PocetZaloh, savedValue(m_ui.ledPocetZaloh, PocetZaloh, m_ui.ledPocetZaloh->value()))
        .set(OverovatNadrz, m_ui.cbOverovatNadrz->isChecked())
        .set(AktualizacePriStartu, m_ui.cbAktualizacePriStartu->isChecked())
        .set(Informator, m_ui.cbInformator->isChecked());
}

void SettingsGeneralPage::showAverage(double litresPer100km)
{
    // No average (0 or less) shows as 0.00, which reads back as a number and saves as 0.
    const QString text = litresPer100km > 0 ? FormatConsumption(litresPer100km) : labelNumber(0, 'f', 2);
    m_ui.lblPrumSpotreba->setText(text);
    bool ok = false;
    const double shown = Ini::parseFloat(text, &ok);
    // Blocked so that moving the arrows to match does not run averageStepped, which would untick
    // the tolerance and rewrite the label.
    const QSignalBlocker blocker(m_ui.udPrumSpotreba);
    // Whole tenths; the small addition keeps 8.3 (8.29999…) from becoming 82.
    m_ui.udPrumSpotreba->setValue(ok ? static_cast<int>(std::floor(shown * 10 + 1e-9)) : 0);
}

void SettingsGeneralPage::showConsumptionUnit()
{
    // Redrawn on its own, apart from the average's number, and wrapped in brackets, e.g. "(l/100
    // km)".
    m_ui.Label3->setText(QLatin1Char('(') + ConsumptionUnitLabel() + QLatin1Char(')'));
}

void SettingsGeneralPage::enableAverage(bool on)
{
    m_ui.lblPrumSpotreba->setEnabled(on);
    m_ui.udPrumSpotreba->setEnabled(on);
    m_ui.cbTolerance->setEnabled(on);
}

void SettingsGeneralPage::toleranceToggled(bool on)
{
    // On adds 0.09 and shows up to 15 significant digits, so 8.3 + 0.09 reads 8.39 and not a long
    // tail of floating-point error; off takes 0.09 away and rounds to two decimals, 8.39 giving
    // 8.30. An unreadable label is left as it is.
    bool ok = false;
    const double shown = Ini::parseFloat(m_ui.lblPrumSpotreba->text(), &ok);
    if (!ok)
        return;
    m_ui.lblPrumSpotreba->setText(on ? labelNumber(shown + 0.09, 'g', 15)
                                     : labelNumber(shown - 0.09, 'f', 2));
}

void SettingsGeneralPage::averageStepped(int position)
{
    // Unticked first: turning the tolerance off runs toleranceToggled, which rewrites the label,
    // so the arrows' value must be written after it, e.g. position 84 shows 8.40.
    m_ui.cbTolerance->setChecked(false);
    m_ui.lblPrumSpotreba->setText(labelNumber(position / 10.0, 'f', 2));
}

void SettingsGeneralPage::defaults()
{
    // Only the check boxes, the swatch and the two spin fields return to their defaults; the
    // average's number and arrows keep what they show. Unticking cbPrumSpotreba through its signal
    // greys the average's controls.
    m_ui.cbMrizka->setChecked(false);
    m_ui.cbBarevneRadky->setChecked(false);
    ResetSwatch(m_ui.Panel1);
    m_ui.cbPamatovatSloupce->setChecked(false);
    m_ui.cbPrumSpotreba->setChecked(false);
    m_ui.cbTolerance->setChecked(false);
    m_ui.cbPlatnaSpotreba->setChecked(false);
    m_ui.cbPotvrzovatSmazani->setChecked(true);
    setByWindow(m_ui.ledVelPisma, 8);
    m_ui.cbZalohaDB->setChecked(false);
    setByWindow(m_ui.ledPocetZaloh, 0);
    m_ui.cbOverovatNadrz->setChecked(false);
    m_ui.cbAktualizacePriStartu->setChecked(false);
    m_ui.cbInformator->setChecked(true);
}
