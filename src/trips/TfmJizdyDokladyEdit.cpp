#include "trips/TfmJizdyDokladyEdit.h"

#include <QKeyEvent>

#include "core/TextAid.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowPlacement.h"
#include "trips/TripDocument.h"
#include "ui_TfmJizdyDokladyEdit.h"

using namespace Trips;

TfmJizdyDokladyEdit::TfmJizdyDokladyEdit(QWidget* parent)
    : TripEditBase(parent), m_ui(std::make_unique<Ui::TfmJizdyDokladyEdit>())
{
    m_ui->setupUi(this);
    Ui::TfmJizdyDokladyEdit* u = m_ui.get();
    UseProgramDateFormats(this);
    connectCommonControls({u->ledTachoStart, u->ledTachoCil, u->ledDoklad}, PlaceLength, MemoLength);
    buildRouteMenu(Trips::RouteMenuKind::DocumentEditor);
}

TfmJizdyDokladyEdit::~TfmJizdyDokladyEdit() = default;

QString TfmJizdyDokladyEdit::captionOf(EditMode mode) const
{
    return TripEditCaption(mode);
}

void TfmJizdyDokladyEdit::translate()
{
    Ui::TfmJizdyDokladyEdit* u = m_ui.get();
    const std::pair<QLabel*, const char*> captions[] = {
        {u->Label1, "dlgREEIssueDate"}, {u->Label5, "dlgREEIssueTime"}, {u->lblDoklad, "dlgREEEvidenceNo"}};
    for (const auto& [label, key] : captions)
        label->setText(Preloz(QStringLiteral("Dialogs"), QLatin1String(key)));
    translateCommonControls();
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
    const QDateTime now = resetCommonForNew();
    u->dtpDatumVydeje->setDate(now.date());
    u->dtpCasVydeje->setTime(now.time());
    // Unlike a new trip, the starting odometer is not carried over.
    u->ledDoklad->clear();
    u->ledTachoStart->clear();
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
    return {u->dtpDatumVydeje, u->dtpCasVydeje, u->ledDoklad,
            u->ledTachoStart,  u->ledTachoCil,  u->btVyletInfo};
}

void TfmJizdyDokladyEdit::fillDates(const BookRecord& record)
{
    m_ui->dtpDatumVydeje->setDate(record.departure.date());
    m_ui->dtpCasVydeje->setTime(record.departure.time());
    m_ui->ledDoklad->setText(QString::number(record.evidenceNo));
}

bool TfmJizdyDokladyEdit::confirm()
{
    Ui::TfmJizdyDokladyEdit* u = m_ui.get();
    fillBlanksBeforeChecks();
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

TfmJizdyDokladyEdit& DocumentEditor()
{
    return ProgramWindow<TfmJizdyDokladyEdit>();
}
