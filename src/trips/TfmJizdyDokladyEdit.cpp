#include "trips/TfmJizdyDokladyEdit.h"

#include <QKeyEvent>

#include "core/DateFormat.h"
#include "core/Helpers.h"
#include "core/IconTable.h"
#include "core/Platform.h"
#include "core/ProgramWindow.h"
#include "core/TextAid.h"
#include "trips/TripDocument.h"
#include "ui_TfmJizdyDokladyEdit.h"

using namespace Trips;

TfmJizdyDokladyEdit::TfmJizdyDokladyEdit(QWidget* parent)
    : TripEditBase(parent), m_ui(std::make_unique<Ui::TfmJizdyDokladyEdit>())
{
    m_ui->setupUi(this);
    Ui::TfmJizdyDokladyEdit* u = m_ui.get();
    u->dtpDatumVydeje->setDisplayFormat(DateFormat::ShortDateFormat());
    u->dtpCasVydeje->setDisplayFormat(DateFormat::LongTimeFormat());
    for (QComboBox* place : {u->cboOdkud, u->cboPres, u->cboKam})
        place->lineEdit()->setMaxLength(PlaceLength);
    u->btVyletInfo->setEnabled(false); // the route links come with their menu

    connect(u->btOk, &QPushButton::clicked, this, &TfmJizdyDokladyEdit::btOkClick);
    connect(u->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(u->BitBtn1, &QPushButton::clicked, this, &TfmJizdyDokladyEdit::BitBtn1Click);
    connect(u->BitBtn2, &QPushButton::clicked, this, &TfmJizdyDokladyEdit::BitBtn2Click);
    connect(u->BitBtn3, &QPushButton::clicked, this, &TfmJizdyDokladyEdit::BitBtn3Click);
    connect(u->BitBtn4, &QPushButton::clicked, this, &TfmJizdyDokladyEdit::BitBtn4Click);
    for (QLineEdit* digits : {u->ledTachoStart, u->ledTachoCil, u->ledDoklad})
        HoldDigitsOnly(digits);
    for (QPlainTextEdit* memo : {u->moUcel, u->moPoznamka})
        HoldLength(memo, MemoLength);
    previewKeys();
}

TfmJizdyDokladyEdit::~TfmJizdyDokladyEdit() = default;

QString TfmJizdyDokladyEdit::captionOf(EditMode mode) const
{
    return TripEditCaption(mode);
}

void TfmJizdyDokladyEdit::translate()
{
    Ui::TfmJizdyDokladyEdit* u = m_ui.get();
    const struct {
        QLabel* label;
        const char* key;
    } captions[] = {{u->Label1, "dlgREEIssueDate"},      {u->Label5, "dlgREEIssueTime"},
                    {u->lblDoklad, "dlgREEEvidenceNo"},  {u->lblTachoStart, "dlgRBEOdometerStart"},
                    {u->lblTachoCil, "dlgRBEOdometerEnd"}, {u->Label7, "dlgRBEFrom"},
                    {u->Label9, "dlgRBEOver"},           {u->Label8, "dlgRBETo"},
                    {u->lblRidic, "dlgRBEDriver"},       {u->lblZakaznik, "dlgRBECustomer"},
                    {u->Label10, "dlgRBETripCtg"},       {u->Label2, "dlgRBEPurpose"},
                    {u->Label3, "dlgRBENote"}};
    for (const auto& c : captions)
        c.label->setText(Preloz(QStringLiteral("Dialogs"), QLatin1String(c.key)));
    u->btVyletInfo->setText(Preloz("Dialogs", "dlgRBEWebTripInfo"));
    u->btOk->setText(Preloz("Buttons", "OK"));
    u->btStorno->setText(Preloz("Buttons", "Cancel"));
    u->btVyletInfo->setIcon(AppIcon(5));
    u->btOk->setIcon(AppIcon(13));
    u->btStorno->setIcon(AppIcon(12));
    u->BitBtn2->setIcon(AppIcon(12));
    u->BitBtn4->setIcon(AppIcon(12));
}

void TfmJizdyDokladyEdit::FormShow()
{
    translate();
    if (mode() == EditMode::New)
        resetForNewDocument();
    layout()->activate();
    CenterOnScreen(this);
}

void TfmJizdyDokladyEdit::resetForNewDocument()
{
    Ui::TfmJizdyDokladyEdit* u = m_ui.get();
    // Whole seconds, as the table keeps them: a document compares equal to what was stored.
    const QDateTime now = WholeSeconds(Now());
    u->dtpDatumVydeje->setDate(now.date());
    u->dtpCasVydeje->setTime(now.time());
    // Unlike a new trip, the starting odometer is not carried over.
    for (QLineEdit* edit : {u->ledDoklad, u->ledTachoStart, u->ledTachoCil, u->ledRidic, u->ledZakaznik})
        edit->clear();
    u->moUcel->clear();
    u->moPoznamka->clear();
    u->cboTypJizdy->clear();
    u->cboTypJizdy->addItems({Preloz("Other", "PrivateTrip"), Preloz("Other", "BusinessTrip")});
    u->cboTypJizdy->setCurrentIndex(1);
}

TripEditBase::Fields TfmJizdyDokladyEdit::fields() const
{
    Ui::TfmJizdyDokladyEdit* u = m_ui.get();
    return {u->cboOdkud,    u->cboPres,       u->cboKam,      u->cboTypJizdy, u->ledRidic,
            u->ledZakaznik, u->ledTachoStart, u->ledTachoCil, u->moUcel,      u->moPoznamka};
}

QList<QWidget*> TfmJizdyDokladyEdit::singleRecordControls() const
{
    Ui::TfmJizdyDokladyEdit* u = m_ui.get();
    return {u->dtpDatumVydeje, u->dtpCasVydeje, u->ledDoklad, u->ledTachoStart, u->ledTachoCil};
}

void TfmJizdyDokladyEdit::fillDates(const BookRecord& record)
{
    m_ui->dtpDatumVydeje->setDate(record.departure.date());
    m_ui->dtpCasVydeje->setTime(record.departure.time());
    m_ui->ledDoklad->setText(QString::number(record.evidenceNo));
}

void TfmJizdyDokladyEdit::BitBtn1Click()
{
    pickDriver(m_ui->ledRidic);
}

void TfmJizdyDokladyEdit::BitBtn2Click()
{
    clearPerson(lbIdRidice, m_ui->ledRidic);
}

void TfmJizdyDokladyEdit::BitBtn3Click()
{
    pickCustomer(m_ui->ledZakaznik);
}

void TfmJizdyDokladyEdit::BitBtn4Click()
{
    clearPerson(lbIdZakaznika, m_ui->ledZakaznik);
}

bool TfmJizdyDokladyEdit::confirm()
{
    Ui::TfmJizdyDokladyEdit* u = m_ui.get();
    for (QLineEdit* odometer : {u->ledTachoStart, u->ledTachoCil})
        if (odometer->text().trimmed().isEmpty())
            odometer->setText(QStringLiteral("0"));
    for (QLabel* id : {lbIdRidice, lbIdZakaznika})
        if (id->text().isEmpty())
            id->setText(QStringLiteral("NULL"));
    DocumentEntry e;
    e.id = lbId->text().toInt();
    e.vehicleId = lbIdAuta->text().toInt();
    e.driverId = IdFromText(lbIdRidice->text());
    e.customerId = IdFromText(lbIdZakaznika->text());
    e.issued = WholeSeconds(QDateTime(u->dtpDatumVydeje->date(), u->dtpCasVydeje->time()));
    e.evidenceNo = u->ledDoklad->text().trimmed();
    e.odometerStart = OdometerFromText(u->ledTachoStart->text());
    e.odometerEnd = OdometerFromText(u->ledTachoCil->text());
    e.from = u->cboOdkud->currentText();
    e.over = u->cboPres->currentText();
    e.to = u->cboKam->currentText();
    e.purpose = u->moUcel->toPlainText();
    e.category = u->cboTypJizdy->currentIndex();
    e.note = u->moPoznamka->toPlainText();
    const bool editing = mode() == EditMode::Edit;
    const bool shift = IsShiftDown();
    return checkAndWrite([&](Database& db) { return CheckDocument(db, e, editing, shift); },
                         [&](Database& db) { WriteDocument(db, e, editing); });
}

bool TfmJizdyDokladyEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Typed characters other than digits never reach the odometers or the evidence number.
    if (event->type() == QEvent::KeyPress &&
        (watched == m_ui->ledTachoStart || watched == m_ui->ledTachoCil || watched == m_ui->ledDoklad)) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isDigit())
            return true;
    }
    return TripEditBase::eventFilter(watched, event);
}

TfmJizdyDokladyEdit& DocumentEditor()
{
    return ProgramWindow<TfmJizdyDokladyEdit>();
}
