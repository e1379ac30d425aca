#include "maintenance/TfmVymenaTacho.h"

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "maintenance/EditTexts.h"
#include "maintenance/VehicleRecords.h"
#include "store/Database.h"
#include "ui_TfmVymenaTacho.h"

using namespace Maintenance;

TfmVymenaTacho::TfmVymenaTacho(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfmVymenaTacho>())
{
    ui->setupUi(this);
    setModal(true);
    UseProgramDateFormats(this);
    HoldDigitsOnly(ui->ledTachoStare);
    HoldDigitsOnly(ui->ledTachoNove);
    connect(ui->btUpravit, &QPushButton::clicked, this, &TfmVymenaTacho::btUpravitClick);
    connect(ui->btUlozit, &QPushButton::clicked, this, &TfmVymenaTacho::btUlozitClick);
    connect(ui->btSmazat, &QPushButton::clicked, this, &TfmVymenaTacho::btSmazatClick);
    connect(ui->btZavrit, &QPushButton::clicked, this, &QDialog::accept);
}

TfmVymenaTacho::~TfmVymenaTacho() = default;

int TfmVymenaTacho::vehicleId() const
{
    const MainWindowApi* window = mainWindow();
    return window ? window->currentVehicleId() : 0;
}

void TfmVymenaTacho::showForCurrentVehicle()
{
    m_changed = false;
    execModal(this);
}

void TfmVymenaTacho::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfmVymenaTacho::FormShow()
{
    ui->btUpravit->setIcon(AppIcon(8));
    ui->btUlozit->setIcon(AppIcon(11));
    ui->btSmazat->setIcon(AppIcon(12));
    setWindowTitle(DialogText("dlgORCaption"));
    ui->lblDatum->setText(DialogText("dlgORDate"));
    ui->lblTachoStare->setText(DialogText("dlgOROdoOld"));
    ui->lblTachoNove->setText(DialogText("dlgOROdoNew"));
    ui->btUpravit->setText(ButtonText("Edit"));
    ui->btUlozit->setText(ButtonText("Save"));
    ui->btSmazat->setText(ButtonText("Delete"));
    ui->btZavrit->setText(ButtonText("Close"));
    ui->dtpDatum->setDate(Today());
    ui->ledTachoStare->clear();
    ui->ledTachoNove->clear();
    ZobrazAktUdaje();
}

void TfmVymenaTacho::done(int result)
{
    // The main list carries distances across the replacement and tells the refuellings before it
    // from those after it: reloading it reads the changed replacement again.
    if (m_changed) {
        m_changed = false;
        ReloadMainListInMode();
    }
    QDialog::done(result);
}

void TfmVymenaTacho::ZobrazAktUdaje()
{
    OdometerReplacement replacement;
    bool stored = false;
    try {
        stored = ReadOdometerReplacement(Database::main(), vehicleId(), replacement);
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    ui->Label1->setText(stored ? DateFormat::FormatShortDate(replacement.datum) + QStringLiteral(":   ") +
                                     QString::number(replacement.tachoStare) + QStringLiteral("   ->   ") +
                                     QString::number(replacement.tachoNove)
                               : QString());
    ui->btUpravit->setEnabled(stored);
    ui->btSmazat->setEnabled(stored);
}

void TfmVymenaTacho::btUpravitClick()
{
    OdometerReplacement replacement;
    try {
        if (!ReadOdometerReplacement(Database::main(), vehicleId(), replacement))
            return;
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    ui->dtpDatum->setDate(replacement.datum.isValid() ? replacement.datum : Today());
    ui->ledTachoStare->setText(QString::number(replacement.tachoStare));
    ui->ledTachoNove->setText(QString::number(replacement.tachoNove));
}

void TfmVymenaTacho::btUlozitClick()
{
    const QString oldReading = ui->ledTachoStare->text().trimmed();
    const QString newReading = ui->ledTachoNove->text().trimmed();
    if (oldReading.isEmpty() || newReading.isEmpty())
        return;
    const OdometerReplacement replacement{ui->dtpDatum->date(), oldReading.toLongLong(),
                                          newReading.toLongLong()};
    ReplacementStep step = ReplacementStep::Existence;
    ReplacementOutcome outcome;
    try {
        outcome =
            SaveOdometerReplacement(Database::main(), vehicleId(), replacement, IsShiftDown(), Today(), step);
    } catch (const DatabaseError& e) {
        ShowStandardError(step == ReplacementStep::Update   ? QStringLiteral("CantUpdateRecord")
                          : step == ReplacementStep::Insert ? QStringLiteral("CantSaveRecord")
                                                            : QStringLiteral("CantObtainData"),
                          e);
        return;
    }
    switch (outcome) {
    case ReplacementOutcome::FuelingConflict:
        ShowError(DialogText("OdoExchangeDoesntMatchFueling"));
        return;
    case ReplacementOutcome::TripConflict:
        ShowError(DialogText("OdoExchangeDoesntMatchTrips"));
        return;
    case ReplacementOutcome::FutureDate:
        return;
    case ReplacementOutcome::Saved:
        break;
    }
    m_changed = true;
    ui->ledTachoStare->clear();
    ui->ledTachoNove->clear();
    ZobrazAktUdaje();
}

void TfmVymenaTacho::btSmazatClick()
{
    try {
        DeleteOdometerReplacement(Database::main(), vehicleId());
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantDelRecord"), e);
        return;
    }
    m_changed = true;
    ZobrazAktUdaje();
}
