/*
 * Implements the trip document editor on top of TripEditBase. The constructor wires the shared
 * controls and the route menu. FormShow translates the captions and, for a new document only,
 * resets the fields before centring the window. The base class reaches this editor's widgets
 * through fields() and singleRecordControls(), and fillDates loads a record's issue moment and
 * evidence number. confirm builds a DocumentEntry from the shared fields plus the issue moment and
 * evidence number, then hands the check and the write to checkAndWrite.
 */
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
    UseProgramDateFormats(this);
    // The two odometers and the evidence number are the line edits handed to the shared wiring,
    // together with the place and memo lengths.
    connectCommonControls({m_ui->ledTachoStart, m_ui->ledTachoCil, m_ui->ledDoklad}, PlaceLength, MemoLength);
    buildRouteMenu(Trips::RouteMenuKind::DocumentEditor);
}

TfmJizdyDokladyEdit::~TfmJizdyDokladyEdit() = default;

QString TfmJizdyDokladyEdit::captionOf(EditMode mode) const
{
    return TripEditCaption(mode);
}

void TfmJizdyDokladyEdit::translate()
{
    const std::pair<QLabel*, const char*> captions[] = {{m_ui->Label1, "dlgREEIssueDate"},
                                                        {m_ui->Label5, "dlgREEIssueTime"},
                                                        {m_ui->lblDoklad, "dlgREEEvidenceNo"}};
    for (const auto& [label, key] : captions)
        label->setText(Preloz(QStringLiteral("Dialogs"), QLatin1String(key)));
    translateCommonControls();
}

void TfmJizdyDokladyEdit::FormShow()
{
    translate();
    // An edited document is not reset: it keeps what was loaded into the fields.
    if (mode() == EditMode::New)
        resetForNewDocument();
    layout()->activate();
    CenterOnScreen(this);
}

void TfmJizdyDokladyEdit::resetForNewDocument()
{
    const QDateTime now = resetCommonForNew();
    m_ui->dtpDatumVydeje->setDate(now.date());
    m_ui->dtpCasVydeje->setTime(now.time());
    // Unlike a new trip, the starting odometer is not carried over.
    m_ui->ledDoklad->clear();
    m_ui->ledTachoStart->clear();
}

TripEditBase::Fields TfmJizdyDokladyEdit::fields() const
{
    return {m_ui->cboOdkud,    m_ui->cboPres,       m_ui->cboKam,      m_ui->cboTypJizdy, m_ui->ledRidic,
            m_ui->ledZakaznik, m_ui->ledTachoStart, m_ui->ledTachoCil, m_ui->moUcel,      m_ui->moPoznamka};
}

QList<QWidget*> TfmJizdyDokladyEdit::singleRecordControls() const
{
    return {m_ui->dtpDatumVydeje, m_ui->dtpCasVydeje, m_ui->ledDoklad,
            m_ui->ledTachoStart,  m_ui->ledTachoCil,  m_ui->btVyletInfo};
}

void TfmJizdyDokladyEdit::fillDates(const BookRecord& record)
{
    m_ui->dtpDatumVydeje->setDate(record.departure.date());
    m_ui->dtpCasVydeje->setTime(record.departure.time());
    // The evidence number is held as a number in the record and shown as its decimal digits.
    m_ui->ledDoklad->setText(QString::number(record.evidenceNo));
}

bool TfmJizdyDokladyEdit::confirm()
{
    fillBlanksBeforeChecks();
    DocumentEntry e;
    readSharedEntry(e);
    // The separate date and time fields are joined into one moment and passed through WholeSeconds
    // before the check sees it.
    e.issued = WholeSeconds(QDateTime(m_ui->dtpDatumVydeje->date(), m_ui->dtpCasVydeje->time()));
    e.evidenceNo = m_ui->ledDoklad->text().trimmed();
    const bool editing = mode() == EditMode::Edit;
    // Shift is read once, at OK, and passed to CheckDocument along with whether an existing
    // document is being edited.
    const bool shift = IsShiftDown();
    // checkAndWrite runs the check and then the write, and confirm returns its result, so a false
    // result keeps the editor open.
    return checkAndWrite([&](Database& db) { return CheckDocument(db, e, editing, shift); },
                         [&](Database& db) { WriteDocument(db, e, editing); });
}

TfmJizdyDokladyEdit& DocumentEditor()
{
    return ProgramWindow<TfmJizdyDokladyEdit>();
}
