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

QString filterText(const char* section, const char* key)
{
    return Preloz(QString::fromLatin1(section), QString::fromLatin1(key));
}

// New items under the text the user typed, which stays.
void refillKeepingText(QComboBox* combo, const QStringList& items)
{
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
}

} // namespace

TfmFiltrJizdy::TfmFiltrJizdy(QWidget* parent) : TfmFiltrJizdy(parent, true) {}

TfmFiltrJizdy::TfmFiltrJizdy(QWidget* parent, bool quickRanges)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmFiltrJizdy>())
{
    m_ui->setupUi(this);
    Ui::TfmFiltrJizdy* u = m_ui.get();
    UseProgramDateFormats(this);
    for (QDateEdit* date : {u->dtpDatumOd, u->dtpDatumDo})
        date->setDate(Today());
    u->lbIdRidice->setText(QStringLiteral("NULL"));
    u->lbIdZakaznika->setText(QStringLiteral("NULL"));
    cbDatumClick();

    if (quickRanges) {
        m_quickRanges = new QMenu(this);
        m_quickRanges->setObjectName(QStringLiteral("PopupMenu1"));
        QAction* thisMonth = m_quickRanges->addAction(QString());
        thisMonth->setObjectName(QStringLiteral("pmTentoMesic"));
        connect(thisMonth, &QAction::triggered, this, &TfmFiltrJizdy::pmTentoMesicClick);
        QAction* previous = m_quickRanges->addAction(QString());
        previous->setObjectName(QStringLiteral("pmMinulyMesic"));
        connect(previous, &QAction::triggered, this, &TfmFiltrJizdy::pmMinulyMesicClick);
        u->cbDatum->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(u->cbDatum, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { m_quickRanges->popup(m_ui->cbDatum->mapToGlobal(at)); });
    }

    connect(u->cbDatum, &QCheckBox::toggled, this, &TfmFiltrJizdy::cbDatumClick);
    connect(u->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(u->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(u->BitBtn1, &QToolButton::clicked, this, &TfmFiltrJizdy::BitBtn1Click);
    connect(u->BitBtn2, &QToolButton::clicked, this, &TfmFiltrJizdy::BitBtn2Click);
    connect(u->BitBtn3, &QToolButton::clicked, this, &TfmFiltrJizdy::BitBtn3Click);
    connect(u->BitBtn4, &QToolButton::clicked, this, &TfmFiltrJizdy::BitBtn4Click);
    // Enter and Esc answer from every field, in both filters.
    // Only keys typed in the dialog's own fields: the quick-range menu and an open place list
    // keep their Enter and Esc.
    PreviewEnterEsc(
        this, [u] { u->btOk->click(); }, [u] { u->btStorno->click(); });
}

TfmFiltrJizdy::~TfmFiltrJizdy() = default;

TfmFiltrDokladyJizdy::TfmFiltrDokladyJizdy(QWidget* parent) : TfmFiltrJizdy(parent, false)
{
    setObjectName(QStringLiteral("fmFiltrDokladyJizdy"));
}

void TfmFiltrJizdy::prepare(const PlaceLists& places)
{
    Ui::TfmFiltrJizdy* u = m_ui.get();
    refillKeepingText(u->cboOdkud, places.from);
    refillKeepingText(u->cboPres, places.over);
    refillKeepingText(u->cboKam, places.to);
    cbDatumClick();
    u->cboTypJizdy->clear();
    u->cboTypJizdy->addItems({filterText("Other", "All_Vse"), filterText("Other", "PrivateTrip"),
                              filterText("Other", "BusinessTrip")});
    u->cboTypJizdy->setCurrentIndex(0);
    FitComboToItems(u->cboTypJizdy);
}

void TfmFiltrJizdy::resetForSearch()
{
    Ui::TfmFiltrJizdy* u = m_ui.get();
    for (QLineEdit* edit : {u->ledUcel, u->ledPoznamka, u->ledRidic, u->ledZakaznik})
        edit->clear();
    for (QComboBox* combo : {u->cboOdkud, u->cboPres, u->cboKam, u->cboTypJizdy}) {
        combo->clear();
        combo->setEditText(QString());
    }
    u->cbDatum->setChecked(false);
    u->lbIdRidice->setText(QStringLiteral("NULL"));
    u->lbIdZakaznika->setText(QStringLiteral("NULL"));
}

BookFilter TfmFiltrJizdy::filter() const
{
    const Ui::TfmFiltrJizdy* u = m_ui.get();
    BookFilter f;
    f.byDate = u->cbDatum->isChecked();
    f.from = u->dtpDatumOd->date();
    f.to = u->dtpDatumDo->date();
    f.odkud = u->cboOdkud->currentText();
    f.pres = u->cboPres->currentText();
    f.kam = u->cboKam->currentText();
    f.ucel = u->ledUcel->text();
    f.poznamka = u->ledPoznamka->text();
    f.partialOdkud = u->CheckBox1->isChecked();
    f.partialPres = u->CheckBox2->isChecked();
    f.partialKam = u->CheckBox3->isChecked();
    f.partialUcel = u->CheckBox4->isChecked();
    f.partialPoznamka = u->CheckBox5->isChecked();
    f.category = std::max(0, u->cboTypJizdy->currentIndex());
    f.driverId = u->lbIdRidice->text();
    f.customerId = u->lbIdZakaznika->text();
    return f;
}

FilterControls TfmFiltrJizdy::controls() const
{
    const Ui::TfmFiltrJizdy* u = m_ui.get();
    return {filter(), u->cboTypJizdy->currentText(), u->ledRidic->text(), u->ledZakaznik->text()};
}

void TfmFiltrJizdy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfmFiltrJizdy::FormShow()
{
    Ui::TfmFiltrJizdy* u = m_ui.get();
    setWindowTitle(filterText("Dialogs", "dlgFTCaption"));
    u->cbDatum->setText(filterText("Dialogs", "dlgFTDateBetween"));
    u->Label2->setText(filterText("Dialogs", "dlgFTDateAnd"));
    u->Label1->setText(filterText("Dialogs", "dlgRBEFrom"));
    u->Label4->setText(filterText("Dialogs", "dlgRBEOver"));
    u->Label5->setText(filterText("Dialogs", "dlgRBETo"));
    u->Label3->setText(filterText("Dialogs", "dlgRBETripCtg"));
    u->lblUcel->setText(filterText("Dialogs", "dlgRBEPurpose"));
    u->lblPoznamka->setText(filterText("Dialogs", "dlgRBENote"));
    u->lblRidic->setText(filterText("Dialogs", "dlgRBEDriver"));
    u->lblZakaznik->setText(filterText("Dialogs", "dlgRBECustomer"));
    for (QCheckBox* box : {u->CheckBox1, u->CheckBox2, u->CheckBox3, u->CheckBox4, u->CheckBox5})
        box->setText(filterText("Dialogs", "dlgFTPartialMatch"));
    u->btOk->setText(filterText("Buttons", "OK"));
    u->btStorno->setText(filterText("Buttons", "Cancel"));
    if (m_quickRanges) {
        m_quickRanges->actions().at(0)->setText(filterText("Other", "ThisMonth"));
        m_quickRanges->actions().at(1)->setText(filterText("Other", "PreviousMonth"));
    }
    u->btOk->setIcon(AppIcon(13));
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{u->btStorno, u->BitBtn2, u->BitBtn4})
        button->setIcon(AppIcon(12));
    // The driver and the customer are chosen anew at every showing.
    u->ledRidic->clear();
    u->lbIdRidice->clear();
    u->ledZakaznik->clear();
    u->lbIdZakaznika->clear();
    CenterOnScreen(this);
}

void TfmFiltrJizdy::cbDatumClick()
{
    const bool on = m_ui->cbDatum->isChecked();
    m_ui->dtpDatumOd->setEnabled(on);
    m_ui->dtpDatumDo->setEnabled(on);
}

void TfmFiltrJizdy::BitBtn1Click()
{
    ChooseDriverInto(m_ui->lbIdRidice, m_ui->ledRidic);
}

void TfmFiltrJizdy::BitBtn2Click()
{
    m_ui->lbIdRidice->setText(QStringLiteral("NULL"));
    m_ui->ledRidic->clear();
}

void TfmFiltrJizdy::BitBtn3Click()
{
    ChooseCustomerInto(m_ui->lbIdZakaznika, m_ui->ledZakaznik);
}

void TfmFiltrJizdy::BitBtn4Click()
{
    m_ui->lbIdZakaznika->setText(QStringLiteral("NULL"));
    m_ui->ledZakaznik->clear();
}

void TfmFiltrJizdy::setRange(const DateRange& range)
{
    m_ui->cbDatum->setChecked(true);
    cbDatumClick();
    m_ui->dtpDatumOd->setDate(range.from);
    m_ui->dtpDatumDo->setDate(range.to);
}

void TfmFiltrJizdy::pmTentoMesicClick()
{
    setRange(ThisMonthRange(Today()));
}

void TfmFiltrJizdy::pmMinulyMesicClick()
{
    setRange(PreviousMonthRange(Today()));
}

} // namespace Trips
