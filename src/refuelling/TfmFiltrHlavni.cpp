#include "refuelling/TfmFiltrHlavni.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMenu>

#include "core/Clock.h"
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

FilterChoice choiceOf(const QComboBox* combo)
{
    return {combo->currentIndex(), combo->currentText()};
}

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
    Ui::TfmFiltrHlavni* u = m_ui.get();
    lbIdRidice = u->lbIdRidice;
    lbTypPHM = u->lbTypPHM;
    lbPlatba = u->lbPlatba;
    lbPumpa = u->lbPumpa;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    UseProgramDateFormats(this);
    for (QDateEdit* date : {u->dtpDatumOd, u->dtpDatumDo})
        date->setDate(Today());
    u->cboPorovnani->addItems(PriceComparisons());
    u->cboPorovnani->setCurrentText(QStringLiteral("="));
    cbDatumClick();

    connect(u->cbDatum, &QCheckBox::toggled, this, &TfmFiltrHlavni::cbDatumClick);
    connect(u->btOk, &QPushButton::clicked, this, &TfmFiltrHlavni::btOkClick);
    connect(u->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(u->BitBtn1, &QToolButton::clicked, this, &TfmFiltrHlavni::BitBtn1Click);
    connect(u->BitBtn2, &QToolButton::clicked, this, &TfmFiltrHlavni::BitBtn2Click);

    // The window sees keys and the clicks on its link before its controls.
    FilterTyping(u->edCena,
                 [this](const QLineEdit*, const QString& typed) { return acceptsPriceKey(typed); });
    PreviewEnterEsc(
        this, [u] { u->btOk->click(); }, [u] { u->btStorno->click(); });
    u->lbPoznamky->installEventFilter(this);
}

TfmFiltrHlavni::~TfmFiltrHlavni() = default;

void TfmFiltrHlavni::fillLists(Database& db)
{
    // Read everything first, so a failure leaves the lists as they were.
    const QStringList fuels = FuelNamesByName(db);
    const QStringList payments = ReadCodeListNames(db, CodeList::PaymentTypes);
    const QStringList stations = ReadCodeListNames(db, CodeList::PetrolStations);
    Ui::TfmFiltrHlavni* u = m_ui.get();
    refill(u->cboTypPHM, Preloz("Other", "All_Vse"), fuels);
    refill(u->cboPlatba, Preloz("Other", "All_Vsechny"), payments);
    refill(u->cboPumpa, Preloz("Other", "All_Vsechny"), stations);
    refill(u->cboTypSpotreby, Preloz("Other", "All_Vse"),
           {Preloz("Other", "CTTown"), Preloz("Other", "CTOutOfTown"), Preloz("Other", "CTHighway"),
            Preloz("Other", "CTCombined")});
    cbDatumClick();
}

FilterConditions TfmFiltrHlavni::conditions() const
{
    const Ui::TfmFiltrHlavni* u = m_ui.get();
    FilterConditions c;
    c.useDates = u->cbDatum->isChecked();
    c.from = u->dtpDatumOd->date();
    c.to = u->dtpDatumDo->date();
    c.fuel = choiceOf(u->cboTypPHM);
    c.payment = choiceOf(u->cboPlatba);
    c.station = choiceOf(u->cboPumpa);
    c.kind = choiceOf(u->cboTypSpotreby);
    c.note = u->ledText->text();
    c.comparison = u->cboPorovnani->currentText();
    c.price = u->edCena->text();
    c.driverId = lbIdRidice->text();
    c.driverName = u->ledRidic->text();
    return c;
}

void TfmFiltrHlavni::keepChosenIndexes()
{
    lbTypPHM->setText(QString::number(m_ui->cboTypPHM->currentIndex()));
    lbPlatba->setText(QString::number(m_ui->cboPlatba->currentIndex()));
    lbPumpa->setText(QString::number(m_ui->cboPumpa->currentIndex()));
}

void TfmFiltrHlavni::checkModeShown(MainListMode mode)
{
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
    Ui::TfmFiltrHlavni* u = m_ui.get();
    setWindowTitle(Preloz("Dialogs", "dlgFRRCaption"));
    u->cbDatum->setText(Preloz("Dialogs", "dlgFRRDateBetween"));
    u->lblAnd->setText(Preloz("Dialogs", "dlgFRRDateAnd"));
    u->lblFuel->setText(Preloz("Dialogs", "dlgRefFuelType"));
    u->lblStation->setText(Preloz("Dialogs", "dlgRefPetrolStation"));
    u->lblKind->setText(Preloz("Dialogs", "dlgRefConsumptionType"));
    u->lblPayment->setText(Preloz("Dialogs", "dlgRefPaymentType"));
    u->lblNote->setText(Preloz("Dialogs", "dlgFRRNote"));
    u->lblPrice->setText(Preloz("Dialogs", "dlgRefPrice"));
    u->lblDriver->setText(Preloz("Dialogs", "dlgRefDriver"));
    u->btOk->setText(Preloz("Buttons", "OK"));
    u->btStorno->setText(Preloz("Buttons", "Cancel"));
    u->lbPoznamky->setToolTip(Preloz("Hints", "LastUsedNotes"));
    u->btOk->setIcon(AppIcon(13));
    u->btStorno->setIcon(AppIcon(12));
    u->BitBtn2->setIcon(AppIcon(12));
    lbIdRidice->clear();
    u->ledRidic->clear();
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
    if (!FilterPriceValid(conditions())) {
        ShowWarning(Preloz("Dialogs", "dlgFRRBadPrice"));
        m_ui->edCena->setFocus();
        return;
    }
    accept();
}

void TfmFiltrHlavni::BitBtn1Click()
{
    ChooseDriverInto(lbIdRidice, m_ui->ledRidic);
}

void TfmFiltrHlavni::BitBtn2Click()
{
    lbIdRidice->setText(QStringLiteral("NULL"));
    m_ui->ledRidic->clear();
}

void TfmFiltrHlavni::lbPoznamkyClick()
{
    FillRememberedNotesMenu(PopupMenu1, {}, [this](const QString& note) { m_ui->ledText->setText(note); });
    QLabel* link = m_ui->lbPoznamky;
    PopupMenu1->popup(link->mapToGlobal(QPoint(link->width(), link->height()) + QPoint(5, 5)));
}

bool TfmFiltrHlavni::acceptsPriceKey(const QString& typed) const
{
    if (typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 128)
        return true;
    const QString separator = QLocale().decimalPoint();
    return typed == separator && !m_ui->edCena->text().contains(separator);
}

bool TfmFiltrHlavni::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_ui->lbPoznamky) {
        lbPoznamkyClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
