/*
 * A filter dialog whose caller first refills its lists with fillLists, then shows it and reads
 * conditions() after OK. keepChosenIndexes stores the chosen indexes in the hidden labels, and
 * checkModeShown adjusts the fuel and station choices for the main list's check modes. Each
 * non-spontaneous showing sets the translated texts, clears the driver and centres the window. OK
 * first checks the price through FilterPriceValid and stays open if the price is rejected.
 */
#include "refuelling/TfmFiltrHlavni.h"

#include <QKeyEvent>
#include <QMenu>

#include "core/Clock.h"
#include "core/FieldText.h"
#include "core/TextAid.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "refuelling/Refuellings.h"
#include "refuelling/RememberedNotesMenu.h"
#include "refuelling/TfmVyberRidice.h"
#include "store/CodeLists.h"
#include "ui_TfmFiltrHlavni.h"

using namespace Refuelling;

namespace
{

// Index 0 is the "all" item that refill puts first; an empty selection gives index -1 with an
// empty text.
FilterChoice choiceOf(const QComboBox* combo)
{
    return {combo->currentIndex(), combo->currentText()};
}

// The "all" text always becomes item 0 and is selected, so a refill resets the choice.
void refill(QComboBox* combo, const QString& all, const QStringList& names)
{
    combo->clear();
    combo->addItem(all);
    combo->addItems(names);
    combo->setCurrentIndex(0);
}

} // namespace

TfmFiltrHlavni::TfmFiltrHlavni(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmFiltrHlavni>())
{
    m_ui->setupUi(this);
    // These labels are the form's own widgets, exposed so the caller can read the kept indexes.
    lbTypPHM = m_ui->lbTypPHM;
    lbPlatba = m_ui->lbPlatba;
    lbPumpa = m_ui->lbPumpa;
    // The dialog owns the remembered notes menu; it is refilled on each click of the link.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    UseProgramDateFormats(this);
    for (QDateEdit* date : {m_ui->dtpDatumOd, m_ui->dtpDatumDo})
        date->setDate(Today());
    m_ui->cboPorovnani->addItems(PriceComparisons());
    m_ui->cboPorovnani->setCurrentText(QStringLiteral("="));
    // Called once here so the date edits' enabled state matches the check box before the toggled
    // signal is connected.
    cbDatumClick();

    connect(m_ui->cbDatum, &QCheckBox::toggled, this, &TfmFiltrHlavni::cbDatumClick);
    connect(m_ui->btOk, &QPushButton::clicked, this, &TfmFiltrHlavni::btOkClick);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->BitBtn1, &QToolButton::clicked, this, &TfmFiltrHlavni::BitBtn1Click);
    connect(m_ui->BitBtn2, &QToolButton::clicked, this, &TfmFiltrHlavni::BitBtn2Click);

    // The window sees the clicks on its link before its controls.
    HoldNumber(m_ui->edCena, NumberRule::decimal(7, 2)); // the prices the refuellings hold
    // Enter clicks OK rather than accepting directly, so the price check still runs.
    PreviewEnterEsc(
        this, [this] { m_ui->btOk->click(); }, [this] { m_ui->btStorno->click(); });
    // This lets eventFilter receive the label's mouse releases.
    m_ui->lbPoznamky->installEventFilter(this);
}

TfmFiltrHlavni::~TfmFiltrHlavni() = default;

void TfmFiltrHlavni::fillLists(Database& db)
{
    // Read everything first, so a failure leaves the lists as they were.
    const QStringList fuels = FuelNamesByName(db);
    const QStringList payments = ReadCodeListNames(db, CodeList::PaymentTypes);
    const QStringList stations = ReadCodeListNames(db, CodeList::PetrolStations);
    refill(m_ui->cboTypPHM, Preloz("Other", "All_Vse"), fuels);
    refill(m_ui->cboPlatba, Preloz("Other", "All_Vsechny"), payments);
    refill(m_ui->cboPumpa, Preloz("Other", "All_Vsechny"), stations);
    refill(m_ui->cboTypSpotreby, Preloz("Other", "All_Vse"),
           {Preloz("Other", "CTTown"), Preloz("Other", "CTOutOfTown"), Preloz("Other", "CTHighway"),
            Preloz("Other", "CTCombined")});
    cbDatumClick();
}

FilterConditions TfmFiltrHlavni::conditions() const
{
    FilterConditions c;
    c.useDates = m_ui->cbDatum->isChecked();
    c.from = m_ui->dtpDatumOd->date();
    c.to = m_ui->dtpDatumDo->date();
    c.fuel = choiceOf(m_ui->cboTypPHM);
    c.payment = choiceOf(m_ui->cboPlatba);
    c.station = choiceOf(m_ui->cboPumpa);
    c.kind = choiceOf(m_ui->cboTypSpotreby);
    c.note = m_ui->ledText->text();
    c.comparison = m_ui->cboPorovnani->currentText();
    c.price = m_ui->edCena->text();
    // When no driver is picked, the id is 0.
    c.driverId = m_driverId.idOrZero();
    c.driverName = m_ui->ledRidic->text();
    return c;
}

void TfmFiltrHlavni::keepChosenIndexes()
{
    // The indexes are stored as decimal text; readers must parse them back.
    lbTypPHM->setText(QString::number(m_ui->cboTypPHM->currentIndex()));
    lbPlatba->setText(QString::number(m_ui->cboPlatba->currentIndex()));
    lbPumpa->setText(QString::number(m_ui->cboPumpa->currentIndex()));
}

void TfmFiltrHlavni::checkModeShown(MainListMode mode)
{
    // Tank volume checks deselect the fuel (index -1), and suspicious checks pick "all". Both
    // modes deselect the station, while any other mode changes nothing.
    if (mode == MainListMode::TankVolumeCheck)
        m_ui->cboTypPHM->setCurrentIndex(-1);
    else if (mode == MainListMode::SuspiciousCheck)
        m_ui->cboTypPHM->setCurrentIndex(0);
    else
        return;
    m_ui->cboPumpa->setCurrentIndex(-1);
}

void TfmFiltrHlavni::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfmFiltrHlavni::FormShow()
{
    setWindowTitle(Preloz("Dialogs", "dlgFRRCaption"));
    m_ui->cbDatum->setText(Preloz("Dialogs", "dlgFRRDateBetween"));
    m_ui->lblAnd->setText(Preloz("Dialogs", "dlgFRRDateAnd"));
    m_ui->lblFuel->setText(Preloz("Dialogs", "dlgRefFuelType"));
    m_ui->lblStation->setText(Preloz("Dialogs", "dlgRefPetrolStation"));
    m_ui->lblKind->setText(Preloz("Dialogs", "dlgRefConsumptionType"));
    m_ui->lblPayment->setText(Preloz("Dialogs", "dlgRefPaymentType"));
    m_ui->lblNote->setText(Preloz("Dialogs", "dlgFRRNote"));
    m_ui->lblPrice->setText(Preloz("Dialogs", "dlgRefPrice"));
    m_ui->lblDriver->setText(Preloz("Dialogs", "dlgRefDriver"));
    m_ui->btOk->setText(Preloz("Buttons", "OK"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->lbPoznamky->setToolTip(Preloz("Hints", "LastUsedNotes"));
    m_ui->btOk->setIcon(AppIcon(13));
    m_ui->btStorno->setIcon(AppIcon(12));
    m_ui->BitBtn2->setIcon(AppIcon(12));
    m_ui->BitBtn2->setToolTip(Preloz("Hints", "ClearDriver"));
    // A default PickedId means no driver, matching the cleared name field.
    m_driverId = PickedId();
    m_ui->ledRidic->clear();
    CenterOnScreen(this);
}

void TfmFiltrHlavni::cbDatumClick()
{
    const bool on = m_ui->cbDatum->isChecked();
    m_ui->dtpDatumOd->setEnabled(on);
    m_ui->dtpDatumDo->setEnabled(on);
}

void TfmFiltrHlavni::btOkClick()
{
    // Focus moves to the price field so it can be corrected right away.
    if (!FilterPriceValid(conditions())) {
        ShowWarning(Preloz("Dialogs", "dlgFRRBadPrice"));
        m_ui->edCena->setFocus();
        return;
    }
    accept();
}

void TfmFiltrHlavni::BitBtn1Click()
{
    // The choice fills both the kept id and the name field.
    ChooseDriverInto(&m_driverId, m_ui->ledRidic);
}

void TfmFiltrHlavni::BitBtn2Click()
{
    m_driverId = PickedId();
    m_ui->ledRidic->clear();
}

void TfmFiltrHlavni::lbPoznamkyClick()
{
    // The menu is rebuilt at each click. Picking a note replaces the note field's text.
    FillRememberedNotesMenu(PopupMenu1, {}, [this](const QString& note) { m_ui->ledText->setText(note); });
    QLabel* link = m_ui->lbPoznamky;
    // The menu opens 5 px right of and below the label's bottom-right corner.
    PopupMenu1->popup(link->mapToGlobal(QPoint(link->width(), link->height()) + QPoint(5, 5)));
}

bool TfmFiltrHlavni::eventFilter(QObject* watched, QEvent* event)
{
    // A release on the link opens the menu; returning true keeps the event from the label itself.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_ui->lbPoznamky) {
        lbPoznamkyClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
