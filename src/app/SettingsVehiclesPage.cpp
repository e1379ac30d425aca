/*
 * Shows and saves the Vehicles page: the vehicle chosen, the vehicle list's look, and how many
 * months and how much distance ahead maintenance is announced. The vehicle combo is filled from
 * the database in the main window's order, so its index means the same as the main window's
 * vehicle index. It is refilled each time it drops down, and its selection is kept across the
 * refill. The months and distance fields are limited fields, so their stored values are saved
 * unless the user or the defaults button changes them.
 */
#include "app/SettingsVehiclesPage.h"

#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/MainWindowApi.h"
#include "store/MainWindowData.h"
#include "ui_TfmNastaveni.h"

SettingsVehiclesPage::SettingsVehiclesPage(Ui::TfmNastaveni& ui, QWidget* window) : SettingsPage(ui, window)
{
    // Refilling clears the combo, so the index is kept in itemindex and restored after the new
    // list is in.
    connect(m_ui.cboVozidlo, &DropDownCombo::aboutToDropDown, this, [this] {
        itemindex = m_ui.cboVozidlo->currentIndex();
        readVehicles();
        m_ui.cboVozidlo->setCurrentIndex(itemindex);
    });
    // If the list closes with nothing selected, the index kept when it opened comes back.
    connect(m_ui.cboVozidlo, &DropDownCombo::closedUp, this, [this] {
        if (m_ui.cboVozidlo->currentIndex() < 0)
            m_ui.cboVozidlo->setCurrentIndex(itemindex);
    });
    connect(m_ui.btVychoziAuta, &QPushButton::clicked, this, &SettingsVehiclesPage::defaults);
    setLimitedFields({m_ui.edMesiceU, m_ui.edKMU});
}

void SettingsVehiclesPage::translate()
{
    m_ui.StaticText3->setText(Preloz("Settings", "VehicleSelection"));
    m_ui.Label1->setText(Preloz("Settings", "CurrSetVehicle"));
    m_ui.cbNaposledyPouziteVozidlo->setText(Preloz("Settings", "SetLastVehicleStartup"));
    m_ui.cbSPZvSeznamuVozidel->setText(Preloz("Settings", "LicencePlateInVehiclesList"));
    m_ui.StaticText4->setText(Preloz("Settings", "MaintInspFAKit"));
    m_ui.Label4->setText(Preloz("Settings", "AlertUpcomingEvents"));
    m_ui.Label5->setText(Preloz("Settings", "Months"));
    m_ui.Label6->setText(Preloz("Settings", "Distance"));
    m_ui.cbUpozornitPriStartu->setText(Preloz("Settings", "AlertMeStartup"));
    m_ui.btVychoziAuta->setText(Preloz("Buttons", "Defaults"));
}

void SettingsVehiclesPage::load(const Ini& ini)
{
    readVehicles();
    // Without a main window, the combo keeps the selection that filling it left.
    if (const MainWindowApi* window = mainWindow())
        m_ui.cboVozidlo->setCurrentIndex(window->currentVehicleIndex());
    m_ui.cbNaposledyPouziteVozidlo->setChecked(Settings::NaposledyPouziteVozidlo.read(ini));
    m_ui.cbSPZvSeznamuVozidel->setChecked(Settings::SPZvSeznamuVozidel.read(ini));
    m_ui.edMesiceU->setValue(Settings::UdrzbaMesice.read(ini));
    m_ui.edKMU->setValue(Settings::UdrzbaKm.read(ini));
    m_ui.cbUpozornitPriStartu->setChecked(Settings::UpozornitPriStartu.read(ini));
}

void SettingsVehiclesPage::collect(SettingsBatch& batch)
{
    using namespace Settings;
    // With no vehicle chosen, ZvoleneVozidlo is left out of the batch and its stored value stays;
    // otherwise the id from the item's data is saved as text.
    if (m_ui.cboVozidlo->currentIndex() >= 0)
        batch.set(ZvoleneVozidlo, QString::number(m_ui.cboVozidlo->currentData().toInt()));
    // Months and distance go through savedValue, so a value clamped by a field's range is not
    // written while the field is unchanged.
    batch.set(NaposledyPouziteVozidlo, m_ui.cbNaposledyPouziteVozidlo->isChecked())
        .set(SPZvSeznamuVozidel, m_ui.cbSPZvSeznamuVozidel->isChecked())
        .set(UdrzbaMesice, savedValue(m_ui.edMesiceU, UdrzbaMesice, m_ui.edMesiceU->value()))
        .set(UdrzbaKm, savedValue(m_ui.edKMU, UdrzbaKm, m_ui.edKMU->value()))
        .set(UpozornitPriStartu, m_ui.cbUpozornitPriStartu->isChecked());
}

void SettingsVehiclesPage::showDistanceUnit(const QString& unit)
{
    // A unit of "km", for example, gives the label "km:".
    m_ui.Label6->setText(unit + QLatin1Char(':'));
}

int SettingsVehiclesPage::chosenVehicleIndex() const
{
    return m_ui.cboVozidlo->currentIndex();
}

void SettingsVehiclesPage::readVehicles()
{
    QList<VehicleListEntry> vehicles;
    // If the database cannot be read, the combo keeps the items it had.
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { vehicles = ReadVehicleList(db); }))
        return;
    // The same query and order as the main window's cboAuto, so an index means the same vehicle
    // in both.
    const bool withPlate = Settings::SPZvSeznamuVozidel.read();
    // The list is cleared only after a successful read, and it uses the saved plate setting, not
    // the unsaved check box.
    m_ui.cboVozidlo->clear();
    for (const VehicleListEntry& vehicle : vehicles)
        m_ui.cboVozidlo->addItem(vehicle.text(withPlate), vehicle.id);
}

// The chosen vehicle and the plate option are left as they are.
void SettingsVehiclesPage::defaults()
{
    m_ui.cbNaposledyPouziteVozidlo->setChecked(true);
    // setByWindow makes 1 and 500 count as changed, so they are saved even when they equal what
    // the fields showed.
    setByWindow(m_ui.edMesiceU, 1);
    setByWindow(m_ui.edKMU, 500);
    m_ui.cbUpozornitPriStartu->setChecked(true);
}
