/*
 * Provides the trip filter dialog, whose controls become a BookFilter through filter() and, with
 * their shown texts, through controls(). The constructor starts both dates at today and keeps the
 * date pickers enabled only while the date box is checked. Unless the subclass turns it off, it
 * also builds the right-click menu of quick month ranges on the date box. The caller refills the
 * place lists with prepare before showing. Each show the program itself starts then runs FormShow,
 * which re-captions the window, clears the driver and customer and centres it. The driver and
 * customer are held as PickedId values, set by the choose buttons and cleared by the clear
 * buttons.
 */
#include "trips/TfmFiltrJizdy.h"

#include <QKeyEvent>
#include <QMenu>

#include "core/Clock.h"
#include "core/TextAid.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "refuelling/TfmVyberRidice.h"
#include "trips/BookRecords.h"
#include "trips/TfmVyberZakaznika.h"
#include "ui_TfmFiltrJizdy.h"

namespace Trips
{

namespace
{

// Lets callers pass plain C-string literals, read as Latin-1, where Preloz takes QStrings.
QString filterText(const char* section, const char* key)
{
    return Preloz(QString::fromLatin1(section), QString::fromLatin1(key));
}

// New items under the text the user typed, which stays.
void refillKeepingText(QComboBox* combo, const QStringList& items)
{
    // The typed text is read before the items are cleared.
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(items);
    // Adding items to an empty combo selects its first item. Index -1 undoes that, so the restored
    // edit text is not replaced.
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
}

} // namespace

TfmFiltrJizdy::TfmFiltrJizdy(QWidget* parent) : TfmFiltrJizdy(parent, true) {}

TfmFiltrJizdy::TfmFiltrJizdy(QWidget* parent, bool quickRanges)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmFiltrJizdy>())
{
    m_ui->setupUi(this);
    UseProgramDateFormats(this);
    for (QDateEdit* date : {m_ui->dtpDatumOd, m_ui->dtpDatumDo})
        date->setDate(Today());
    // The date box starts unchecked here, so this leaves the pickers disabled.
    cbDatumClick();

    if (quickRanges) {
        // The dialog owns the menu. Its two actions get their texts in FormShow, which finds them
        // by position: 0 is this month, 1 the previous month.
        m_quickRanges = new QMenu(this);
        m_quickRanges->setObjectName(QStringLiteral("PopupMenu1"));
        QAction* thisMonth = m_quickRanges->addAction(QString());
        thisMonth->setObjectName(QStringLiteral("pmTentoMesic"));
        connect(thisMonth, &QAction::triggered, this, &TfmFiltrJizdy::pmTentoMesicClick);
        QAction* previous = m_quickRanges->addAction(QString());
        previous->setObjectName(QStringLiteral("pmMinulyMesic"));
        connect(previous, &QAction::triggered, this, &TfmFiltrJizdy::pmMinulyMesicClick);
        m_ui->cbDatum->setContextMenuPolicy(Qt::CustomContextMenu);
        // The click position is local to the date box and is mapped to screen coordinates for
        // popup.
        connect(m_ui->cbDatum, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { m_quickRanges->popup(m_ui->cbDatum->mapToGlobal(at)); });
    }

    // Every toggle of the date box keeps the pickers' enabled state in step with it.
    connect(m_ui->cbDatum, &QCheckBox::toggled, this, &TfmFiltrJizdy::cbDatumClick);
    connect(m_ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->BitBtn1, &QToolButton::clicked, this, &TfmFiltrJizdy::BitBtn1Click);
    connect(m_ui->BitBtn2, &QToolButton::clicked, this, &TfmFiltrJizdy::BitBtn2Click);
    connect(m_ui->BitBtn3, &QToolButton::clicked, this, &TfmFiltrJizdy::BitBtn3Click);
    connect(m_ui->BitBtn4, &QToolButton::clicked, this, &TfmFiltrJizdy::BitBtn4Click);
    // Enter and Esc answer from every field, in both filters.
    // Only keys typed in the dialog's own fields: the quick-range menu and an open place list
    // keep their Enter and Esc.
    PreviewEnterEsc(
        this, [this] { m_ui->btOk->click(); }, [this] { m_ui->btStorno->click(); });
}

TfmFiltrJizdy::~TfmFiltrJizdy() = default;

// Passing false leaves m_quickRanges null, and FormShow skips its captions.
TfmFiltrDokladyJizdy::TfmFiltrDokladyJizdy(QWidget* parent) : TfmFiltrJizdy(parent, false)
{
    setObjectName(QStringLiteral("fmFiltrDokladyJizdy"));
}

void TfmFiltrJizdy::prepare(const PlaceLists& places)
{
    refillKeepingText(m_ui->cboOdkud, places.from);
    refillKeepingText(m_ui->cboPres, places.over);
    refillKeepingText(m_ui->cboKam, places.to);
    // The pickers follow the date box state as it was left from the last showing.
    cbDatumClick();
    m_ui->cboTypJizdy->clear();
    m_ui->cboTypJizdy->addItems({filterText("Other", "All_Vse"), filterText("Other", "PrivateTrip"),
                                 filterText("Other", "BusinessTrip")});
    m_ui->cboTypJizdy->setCurrentIndex(0);
    // The combo is fitted after its texts are set, so it fits the actual item widths.
    FitComboToItems(m_ui->cboTypJizdy);
}

void TfmFiltrJizdy::resetForSearch()
{
    for (QLineEdit* edit : {m_ui->ledUcel, m_ui->ledPoznamka, m_ui->ledRidic, m_ui->ledZakaznik})
        edit->clear();
    for (QComboBox* combo : {m_ui->cboOdkud, m_ui->cboPres, m_ui->cboKam, m_ui->cboTypJizdy}) {
        combo->clear();
        // The category combo is emptied too, so its index becomes -1, which filter() reads as
        // category 0, all.
        combo->setEditText(QString());
    }
    // Unchecking the box makes byDate false; the dates themselves stay.
    m_ui->cbDatum->setChecked(false);
    m_driverId = PickedId();
    m_customerId = PickedId();
}

BookFilter TfmFiltrJizdy::filter() const
{
    BookFilter f;
    f.byDate = m_ui->cbDatum->isChecked();
    // Both dates are returned even when byDate is false.
    f.from = m_ui->dtpDatumOd->date();
    f.to = m_ui->dtpDatumDo->date();
    f.odkud = m_ui->cboOdkud->currentText();
    f.pres = m_ui->cboPres->currentText();
    f.kam = m_ui->cboKam->currentText();
    f.ucel = m_ui->ledUcel->text();
    f.poznamka = m_ui->ledPoznamka->text();
    f.partialOdkud = m_ui->CheckBox1->isChecked();
    f.partialPres = m_ui->CheckBox2->isChecked();
    f.partialKam = m_ui->CheckBox3->isChecked();
    f.partialUcel = m_ui->CheckBox4->isChecked();
    f.partialPoznamka = m_ui->CheckBox5->isChecked();
    // The clamp maps an empty combo's index -1 to 0.
    f.category = std::max(0, m_ui->cboTypJizdy->currentIndex());
    // With no one picked, the id is 0.
    f.driverId = m_driverId.idOrZero();
    f.customerId = m_customerId.idOrZero();
    return f;
}

FilterControls TfmFiltrJizdy::controls() const
{
    // The shown texts are paired with the filter for the description of a filtered page.
    return {filter(), m_ui->cboTypJizdy->currentText(), m_ui->ledRidic->text(), m_ui->ledZakaznik->text()};
}

void TfmFiltrJizdy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, which come from the window system, skip FormShow. Only shows the program
    // starts re-caption the window and clear the driver and customer.
    if (!event->spontaneous())
        FormShow();
}

void TfmFiltrJizdy::FormShow()
{
    setWindowTitle(filterText("Dialogs", "dlgFTCaption"));
    m_ui->cbDatum->setText(filterText("Dialogs", "dlgFTDateBetween"));
    m_ui->Label2->setText(filterText("Dialogs", "dlgFTDateAnd"));
    m_ui->Label1->setText(filterText("Dialogs", "dlgRBEFrom"));
    m_ui->Label4->setText(filterText("Dialogs", "dlgRBEOver"));
    m_ui->Label5->setText(filterText("Dialogs", "dlgRBETo"));
    m_ui->Label3->setText(filterText("Dialogs", "dlgRBETripCtg"));
    m_ui->lblUcel->setText(filterText("Dialogs", "dlgRBEPurpose"));
    m_ui->lblPoznamka->setText(filterText("Dialogs", "dlgRBENote"));
    m_ui->lblRidic->setText(filterText("Dialogs", "dlgRBEDriver"));
    m_ui->lblZakaznik->setText(filterText("Dialogs", "dlgRBECustomer"));
    for (QCheckBox* box :
         {m_ui->CheckBox1, m_ui->CheckBox2, m_ui->CheckBox3, m_ui->CheckBox4, m_ui->CheckBox5})
        box->setText(filterText("Dialogs", "dlgFTPartialMatch"));
    m_ui->btOk->setText(filterText("Buttons", "OK"));
    m_ui->btStorno->setText(filterText("Buttons", "Cancel"));
    if (m_quickRanges) {
        m_quickRanges->actions().at(0)->setText(filterText("Other", "ThisMonth"));
        m_quickRanges->actions().at(1)->setText(filterText("Other", "PreviousMonth"));
    }
    // The icons come from the program's icon table by number: OK gets 13, and Cancel and both
    // clear buttons get 12.
    m_ui->btOk->setIcon(AppIcon(13));
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{m_ui->btStorno, m_ui->BitBtn2, m_ui->BitBtn4})
        button->setIcon(AppIcon(12));
    m_ui->BitBtn2->setToolTip(Preloz("Hints", "ClearDriver"));
    m_ui->BitBtn4->setToolTip(Preloz("Hints", "ClearCustomer"));
    // The driver and the customer are chosen anew at every showing.
    m_ui->ledRidic->clear();
    m_driverId = PickedId();
    m_ui->ledZakaznik->clear();
    m_customerId = PickedId();
    // The dialog is centred after its captions are set, so the centring uses the size the new
    // texts give it.
    CenterOnScreen(this);
}

void TfmFiltrJizdy::cbDatumClick()
{
    // The date range is one on/off switch for both pickers.
    const bool on = m_ui->cbDatum->isChecked();
    m_ui->dtpDatumOd->setEnabled(on);
    m_ui->dtpDatumDo->setEnabled(on);
}

void TfmFiltrJizdy::BitBtn1Click()
{
    // The chooser fills both the picked driver id and its shown name.
    ChooseDriverInto(&m_driverId, m_ui->ledRidic);
}

void TfmFiltrJizdy::BitBtn2Click()
{
    // Clearing resets both the id and the text, so filter() reads 0, any driver.
    m_driverId = PickedId();
    m_ui->ledRidic->clear();
}

void TfmFiltrJizdy::BitBtn3Click()
{
    // The chooser fills both the picked customer id and its shown name.
    ChooseCustomerInto(&m_customerId, m_ui->ledZakaznik);
}

void TfmFiltrJizdy::BitBtn4Click()
{
    // Clearing resets both the id and the text, so filter() reads 0, any customer.
    m_customerId = PickedId();
    m_ui->ledZakaznik->clear();
}

void TfmFiltrJizdy::setRange(const DateRange& range)
{
    m_ui->cbDatum->setChecked(true);
    // The explicit call covers a box that was already checked, where setChecked emits no toggled.
    cbDatumClick();
    m_ui->dtpDatumOd->setDate(range.from);
    m_ui->dtpDatumDo->setDate(range.to);
}

void TfmFiltrJizdy::pmTentoMesicClick()
{
    // The range is worked out from today's date.
    setRange(ThisMonthRange(Today()));
}

void TfmFiltrJizdy::pmMinulyMesicClick()
{
    // The range is worked out from today's date.
    setRange(PreviousMonthRange(Today()));
}

} // namespace Trips
