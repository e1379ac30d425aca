/*
 * Shows and edits the current vehicle's odometer replacement in a modal dialog. Each showing
 * resets the entry fields and refreshes the stored record's line through ZobrazAktUdaje. Edit
 * copies the stored record into the fields, Save writes them through SaveOdometerReplacement and
 * Delete removes the vehicle's record. Save and Delete set m_changed, and done reloads the main
 * list once when it is set, whichever way the dialog closes.
 */
#include "maintenance/TfmVymenaTacho.h"

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/FieldText.h"
#include "gui/Acting.h"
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

TfmVymenaTacho::TfmVymenaTacho(QWidget* parent)
    : EditDialog(parent), m_ui(std::make_unique<Ui::TfmVymenaTacho>())
{
    m_ui->setupUi(this);
    setModal(true);
    UseProgramDateFormats(this);
    HoldNumber(m_ui->ledTachoStare, NumberRule::whole());
    HoldNumber(m_ui->ledTachoNove, NumberRule::whole());
    // Enter is left to the controls: the window has no default action for it. Its size is its
    // layout's own, which fits the texts whenever they change.
    setUpSaveClose(
        m_ui->btUlozit, m_ui->btZavrit, [this] { btUlozitClick(); }, EnterKey::StaysWithControl);
    connect(m_ui->btUpravit, &QPushButton::clicked, this, &TfmVymenaTacho::btUpravitClick);
    connect(m_ui->btSmazat, &QPushButton::clicked, this, &TfmVymenaTacho::btSmazatClick);
    // Close accepts, which passes through done and so through the main list reload.
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::accept);
}

TfmVymenaTacho::~TfmVymenaTacho() = default;

void TfmVymenaTacho::showForCurrentVehicle()
{
    // Cleared before each showing so the reload in done answers only to changes made during this
    // one.
    m_changed = false;
    execModal(this);
}

void TfmVymenaTacho::showEvent(QShowEvent* event)
{
    // FormShow runs on every show, so icons, texts, the date and the emptied fields are set anew
    // even when the same object is shown again.
    FormShow();
    EditDialog::showEvent(event);
}

void TfmVymenaTacho::FormShow()
{
    m_ui->btUpravit->setIcon(AppIcon(8));
    m_ui->btUlozit->setIcon(AppIcon(11));
    m_ui->btSmazat->setIcon(AppIcon(9));
    setWindowTitle(DialogText("dlgORCaption"));
    m_ui->lblDatum->setText(DialogText("dlgORDate"));
    m_ui->lblTachoStare->setText(DialogText("dlgOROdoOld"));
    m_ui->lblTachoNove->setText(DialogText("dlgOROdoNew"));
    m_ui->btUpravit->setText(ButtonText("Edit"));
    m_ui->btUlozit->setText(ButtonText("Save"));
    m_ui->btSmazat->setText(ButtonText("Delete"));
    m_ui->btZavrit->setText(ButtonText("Close"));
    // A new entry always starts dated today; the stored record appears only in the frame until
    // Edit is pressed.
    m_ui->dtpDatum->setDate(Today());
    m_ui->ledTachoStare->clear();
    m_ui->ledTachoNove->clear();
    ZobrazAktUdaje();
}

void TfmVymenaTacho::done(int result)
{
    // The main list carries distances across the replacement and tells the refuellings before it
    // from those after it: reloading it reads the changed replacement again.
    if (m_changed) {
        // Cleared before the reload so a second done call does not reload again.
        m_changed = false;
        ReloadMainListInMode();
    }
    EditDialog::done(result);
}

void TfmVymenaTacho::ZobrazAktUdaje()
{
    OdometerReplacement replacement;
    bool stored = false;
    // A failed read leaves the frame text and the Edit and Delete states from before.
    if (!Acting::Run(QStringLiteral("CantObtainData"), [&] {
            stored = ReadOdometerReplacement(Database::main(), CurrentVehicleId(), replacement);
        }))
        return;
    // The frame line is the short date, a colon, the old reading, an arrow and the new reading,
    // e.g. 120000 replaced by 0 shows as the date followed by "120000   ->   0".
    m_ui->Label1->setText(stored ? DateFormat::FormatShortDate(replacement.datum) + QStringLiteral(":   ") +
                                       QString::number(replacement.tachoStare) + QStringLiteral("   ->   ") +
                                       QString::number(replacement.tachoNove)
                                 : QString());
    m_ui->btUpravit->setEnabled(stored);
    m_ui->btSmazat->setEnabled(stored);
}

void TfmVymenaTacho::btUpravitClick()
{
    OdometerReplacement replacement;
    bool stored = false;
    // The record is read again rather than taken from the frame; a failed read or a missing record
    // leaves the fields untouched.
    if (!Acting::Run(
            QStringLiteral("CantObtainData"),
            [&] { stored = ReadOdometerReplacement(Database::main(), CurrentVehicleId(), replacement); }) ||
        !stored)
        return;
    m_ui->dtpDatum->setDate(replacement.datum.isValid() ? replacement.datum : Today());
    m_ui->ledTachoStare->setText(QString::number(replacement.tachoStare));
    m_ui->ledTachoNove->setText(QString::number(replacement.tachoNove));
}

void TfmVymenaTacho::btUlozitClick()
{
    const std::optional<OdometerReplacement> replacement =
        ReplacementEntry(m_ui->dtpDatum->date(), m_ui->ledTachoStare->text(), m_ui->ledTachoNove->text());
    // With either reading empty or unreadable nothing is saved and no message is shown.
    if (!replacement)
        return;
    // SaveOdometerReplacement advances step, so the error name chosen below matches where a
    // failure happened: the update, the insert, or otherwise a read.
    ReplacementStep step = ReplacementStep::Existence;
    ReplacementOutcome outcome = ReplacementOutcome::FutureDate;
    if (!trySave(
            [&] {
                outcome = SaveOdometerReplacement(Database::main(), CurrentVehicleId(), *replacement,
                                                  IsShiftDown(), Today(), step);
            },
            [&step] {
                return step == ReplacementStep::Update   ? QStringLiteral("CantUpdateRecord")
                       : step == ReplacementStep::Insert ? QStringLiteral("CantSaveRecord")
                                                         : QStringLiteral("CantObtainData");
            }))
        return;
    switch (outcome) {
    case ReplacementOutcome::FuelingConflict:
        ShowError(DialogText("OdoExchangeDoesntMatchFueling"));
        return;
    case ReplacementOutcome::TripConflict:
        ShowError(DialogText("OdoExchangeDoesntMatchTrips"));
        return;
    // A day after today is refused without a message, and the entries stay for correction.
    case ReplacementOutcome::FutureDate:
        return;
    case ReplacementOutcome::Saved:
        break;
    }
    // After a save the readings are emptied but the date stays.
    m_changed = true;
    m_ui->ledTachoStare->clear();
    m_ui->ledTachoNove->clear();
    ZobrazAktUdaje();
}

void TfmVymenaTacho::btSmazatClick()
{
    // Removes every replacement row of the vehicle without asking; m_changed is set even when
    // there was none.
    if (!Acting::Run(QStringLiteral("CantDelRecord"),
                     [] { DeleteOdometerReplacement(Database::main(), CurrentVehicleId()); }))
        return;
    m_changed = true;
    ZobrazAktUdaje();
}
