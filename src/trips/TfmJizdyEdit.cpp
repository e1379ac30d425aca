/*
 * Implements the trip editor. The constructor builds the quick menus for departure, arrival and
 * duration, wires the time and date fields, and hides the fuel estimate panel. The arrival stays
 * coupled to the departure through m_duration, the seconds between the two times of day. It is set
 * whenever the arrival ends up later than the departure, reapplied whenever the departure time
 * changes, and cleared by fillDates and by closing the editor. confirm builds a TripEntry, checks
 * it with today's date and the Shift state, and keeps the written trip's id. btRozbalitClick
 * toggles the estimate panel and fills it from the vehicle's fuel estimate.
 */
#include "trips/TfmJizdyEdit.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMenu>

#include "core/Clock.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/ButtonMenu.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowPlacement.h"
#include "trips/BookWindowParts.h"
#include "trips/TripEstimate.h"
#include "ui_TfmJizdyEdit.h"

using namespace Trips;

namespace
{

QString dialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QLatin1String(key));
}

// "30 min.", "1 h", "1,5 h" ... "12 h"; five hours read "5h".
QString durationCaption(int minutes)
{
    if (minutes == 30)
        return QStringLiteral("30 min.");
    if (minutes == 300)
        return QStringLiteral("5h");
    // Whole hours come from integer division. 90 minutes give "1" and the remainder of 30 adds ",5
    // h", so "1,5 h"; 120 minutes give "2 h".
    const QString hours = QString::number(minutes / 60);
    return minutes % 60 ? hours + QStringLiteral(",5 h") : hours + QStringLiteral(" h");
}

// How much the editor grows while the estimate panel is open.
int EstimatePanelHeight()
{
    // The growth follows the percentage the screen's DPI adds; a return of 25 makes 65 pixels.
    return 40 + WindowPlacement::ScreenDpiAddedPercent();
}

} // namespace

TfmJizdyEdit::TfmJizdyEdit(QWidget* parent) : TripEditBase(parent), m_ui(std::make_unique<Ui::TfmJizdyEdit>())
{
    m_ui->setupUi(this);
    UseProgramDateFormats(this);
    // The panel is the growth less one layout spacing, because showing it also adds a spacing gap;
    // a negative spacing counts as none.
    m_ui->Bevel4->setFixedHeight(EstimatePanelHeight() - std::max(0, layout()->spacing()));
    m_ui->Bevel4->hide();
    buildMenus();
    connectCommonControls({m_ui->ledTachoStart, m_ui->ledTachoCil}, PlaceLength, MemoLength);
    buildRouteMenu(RouteMenuKind::Trips);
    connect(m_ui->btRozbalit, &QPushButton::clicked, this, &TfmJizdyEdit::btRozbalitClick);
    OpenMenuOnPress(m_ui->btCasOdjezdu, pmCasOdjezdu);
    OpenMenuOnPress(m_ui->btCasPrijezdu, pmCasPrijezdu);
    OpenMenuOnPress(m_ui->btTrvaniCesty, pmTrvaniCesty);
    connect(m_ui->dtpCasOdjezdu, &QTimeEdit::timeChanged, this, &TfmJizdyEdit::departureTimeChanged);
    connect(m_ui->dtpCasPrijezdu, &QTimeEdit::timeChanged, this, &TfmJizdyEdit::arrivalTimeChanged);
    connect(m_ui->dtpDatumOdjezdu, &QDateEdit::dateChanged, this, &TfmJizdyEdit::departureDateChanged);
}

TfmJizdyEdit::~TfmJizdyEdit() = default;

QString TfmJizdyEdit::captionOf(EditMode mode) const
{
    return TripEditCaption(mode);
}

void TfmJizdyEdit::buildMenus()
{
    pmCasOdjezdu = new QMenu(this);
    pmCasOdjezdu->setObjectName(QStringLiteral("pmCasOdjezdu"));
    pmCasPrijezdu = new QMenu(this);
    pmCasPrijezdu->setObjectName(QStringLiteral("pmCasPrijezdu"));
    // Half-hour steps from 6:00 to 20:00 give 29 items in each menu, with a separator after 12:00.
    for (int minutes = 6 * 60; minutes <= 20 * 60; minutes += 30) {
        const QTime time(minutes / 60, minutes % 60);
        // "H:mm" shows the hour without a leading zero, as in "6:00" or "13:30".
        const QString caption = time.toString(QStringLiteral("H:mm"));
        connect(pmCasOdjezdu->addAction(caption), &QAction::triggered, this,
                [this, time] { departureItem(time); });
        connect(pmCasPrijezdu->addAction(caption), &QAction::triggered, this,
                [this, time] { arrivalItem(time); });
        if (minutes == 12 * 60) {
            pmCasOdjezdu->addSeparator();
            pmCasPrijezdu->addSeparator();
        }
    }
    pmTrvaniCesty = new QMenu(this);
    pmTrvaniCesty->setObjectName(QStringLiteral("pmTrvaniCesty"));
    // 24 items, from 30 minutes up to 12 hours; each item's data holds its minutes.
    for (int minutes = 30; minutes <= 720; minutes += 30) {
        QAction* item = pmTrvaniCesty->addAction(durationCaption(minutes));
        item->setData(minutes);
        connect(item, &QAction::triggered, this, [this, minutes] { durationItem(minutes); });
    }
}

void TfmJizdyEdit::translate()
{
    const std::pair<QLabel*, const char*> captions[] = {{m_ui->Label1, "dlgRBEDepartureDate"},
                                                        {m_ui->Label4, "dlgRBEArrivalDate"},
                                                        {m_ui->Label5, "dlgRBEDepartureTime"},
                                                        {m_ui->Label6, "dlgRBEArrivalTime"}};
    for (const auto& [label, key] : captions)
        label->setText(dialogs(key));
    translateCommonControls();
    m_ui->btTrvaniCesty->setIcon(AppIcon(93));
    m_ui->btCasOdjezdu->setIcon(AppIcon(81));
    m_ui->btCasPrijezdu->setIcon(AppIcon(81));
}

void TfmJizdyEdit::FormShow()
{
    translate();
    if (mode() == EditMode::New)
        resetForNewTrip();
    // m_estimateOpen outlives a closing. btRozbalitClick toggles, so a panel left open from the
    // last showing is closed here and the window shrinks back by its height.
    if (m_estimateOpen)
        btRozbalitClick();
    // The captions are in: the window takes the size they need before the panel adds to it.
    layout()->activate();
    CenterOnScreen(this);
}

void TfmJizdyEdit::resetForNewTrip()
{
    // The opener's starting odometer stays.
    const QDateTime now = resetCommonForNew();
    m_ui->dtpDatumOdjezdu->setDate(now.date());
    m_ui->dtpDatumPrijezdu->setDate(now.date());
    m_ui->dtpCasOdjezdu->setTime(now.time());
    m_ui->dtpCasPrijezdu->setTime(now.time());
}

void TfmJizdyEdit::done(int result)
{
    // isVisible is read before QDialog::done hides the window. The duration is cleared only when
    // an open editor closes, so a done on a hidden editor keeps a duration set through
    // setRememberedDuration.
    const bool closing = isVisible();
    QDialog::done(result);
    if (closing)
        m_duration.reset();
}

// --- times ----------------------------------------------------------------------------------

void TfmJizdyEdit::rememberDurationIfLater()
{
    const QTime departure = m_ui->dtpCasOdjezdu->time();
    const QTime arrival = m_ui->dtpCasPrijezdu->time();
    // Only an arrival later in the day counts: a departure at 8:00 and an arrival at 9:30 give
    // 5400 seconds. An arrival at or before the departure leaves the remembered value as it was.
    if (arrival > departure)
        m_duration = departure.secsTo(arrival);
}

void TfmJizdyEdit::departureTimeChanged()
{
    // With 5400 seconds remembered, moving the departure from 8:00 to 10:00 moves the arrival to
    // 11:30. That change runs arrivalTimeChanged, which stores the same value again unless the sum
    // wrapped past midnight.
    if (m_duration)
        m_ui->dtpCasPrijezdu->setTime(m_ui->dtpCasOdjezdu->time().addSecs(*m_duration));
}

void TfmJizdyEdit::arrivalTimeChanged()
{
    rememberDurationIfLater();
}

void TfmJizdyEdit::departureDateChanged()
{
    // The arrival date is only pushed forward to the departure date, never back.
    if (m_ui->dtpDatumPrijezdu->date() < m_ui->dtpDatumOdjezdu->date())
        m_ui->dtpDatumPrijezdu->setDate(m_ui->dtpDatumOdjezdu->date());
}

void TfmJizdyEdit::departureItem(const QTime& time)
{
    m_ui->dtpCasOdjezdu->setTime(time);
}

void TfmJizdyEdit::arrivalItem(const QTime& time)
{
    m_ui->dtpCasPrijezdu->setTime(time);
    rememberDurationIfLater();
}

void TfmJizdyEdit::durationItem(int minutes)
{
    // Past midnight the time wraps; the arrival date stays where it is.
    m_ui->dtpCasPrijezdu->setTime(m_ui->dtpCasOdjezdu->time().addSecs(minutes * 60));
    // A duration that wraps past midnight gives an arrival earlier than the departure, so it is
    // not remembered.
    rememberDurationIfLater();
}

// --- what the commands fill ----------------------------------------------------------------

TripEditBase::Fields TfmJizdyEdit::fields() const
{
    return {m_ui->cboOdkud,    m_ui->cboPres,       m_ui->cboKam,      m_ui->cboTypJizdy, m_ui->ledRidic,
            m_ui->ledZakaznik, m_ui->ledTachoStart, m_ui->ledTachoCil, m_ui->moUcel,      m_ui->moPoznamka};
}

QList<QWidget*> TfmJizdyEdit::singleRecordControls() const
{
    return {m_ui->dtpDatumOdjezdu, m_ui->dtpCasOdjezdu, m_ui->dtpDatumPrijezdu, m_ui->dtpCasPrijezdu,
            m_ui->ledTachoStart,   m_ui->ledTachoCil,   m_ui->btRozbalit,       m_ui->btVyletInfo};
}

void TfmJizdyEdit::fillDates(const BookRecord& record)
{
    // Cleared first so that setting the departure time does not drag the arrival along by an old
    // duration.
    m_duration.reset();
    m_ui->dtpDatumOdjezdu->setDate(record.departure.date());
    m_ui->dtpDatumPrijezdu->setDate(record.arrival.date());
    m_ui->dtpCasOdjezdu->setTime(record.departure.time());
    m_ui->dtpCasPrijezdu->setTime(record.arrival.time());
    // Cleared again because setting the arrival time above remembers a duration through
    // arrivalTimeChanged; a loaded trip starts with none.
    m_duration.reset();
}

// --- OK -------------------------------------------------------------------------------------

TripEntry TfmJizdyEdit::entry() const
{
    TripEntry e;
    readSharedEntry(e);
    // Each moment is joined from its own date field and time field and passed through
    // WholeSeconds.
    e.departure = WholeSeconds(QDateTime(m_ui->dtpDatumOdjezdu->date(), m_ui->dtpCasOdjezdu->time()));
    e.arrival = WholeSeconds(QDateTime(m_ui->dtpDatumPrijezdu->date(), m_ui->dtpCasPrijezdu->time()));
    return e;
}

bool TfmJizdyEdit::confirm()
{
    fillBlanksBeforeChecks();
    const TripEntry trip = entry();
    const bool editing = mode() == EditMode::Edit;
    // Today's date is taken once, at OK, and passed with the edit flag and the Shift state to
    // CheckTrip.
    const CheckOptions options{editing, IsShiftDown(), Today()};
    int written = 0;
    if (!checkAndWrite([&](Database& db) { return CheckTrip(db, trip, options); },
                       [&](Database& db) { written = WriteTrip(db, trip, editing); }))
        return false;
    // m_writtenId changes only after a successful check and write; a failed OK keeps the previous
    // id.
    m_writtenId = written;
    return true;
}

// --- fuel estimate --------------------------------------------------------------------------

void TfmJizdyEdit::showEstimate(bool open)
{
    // A call with the current state does nothing, so the panel height is never added or taken away
    // twice.
    if (open == m_estimateOpen)
        return;
    m_estimateOpen = open;
    m_ui->btRozbalit->setText(open ? QStringLiteral("-") : QStringLiteral("+"));
    // The layout learns of the panel at once, so its minimum never holds the new height back.
    const int height = this->height();
    m_ui->Bevel4->setVisible(open);
    layout()->activate();
    const int delta = EstimatePanelHeight();
    // The height read before the panel was shown, plus or minus the growth; a 300-pixel editor
    // with no added DPI percent opens to 340.
    resize(width(), height + (open ? delta : -delta));
}

void TfmJizdyEdit::btRozbalitClick()
{
    if (m_estimateOpen) {
        showEstimate(false);
        return;
    }
    showEstimate(true);
    const auto show = [this](const EstimateTexts& texts) {
        m_ui->lblSpotreba->setText(texts.consumption);
        m_ui->lblZustatekPaliva->setText(texts.remainingFuel);
        m_ui->lblDojezd->setText(texts.range);
    };
    // The unknown texts show first and stay when there is no vehicle (an id of 0 or less) or when
    // the tank is missing.
    show(UnknownEstimateTexts());
    const int vehicle = vehicleId();
    if (vehicle <= 0)
        return;
    FuelEstimate estimate;
    // A failed read closes the panel again.
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { estimate = ReadFuelEstimate(db, vehicle); })) {
        showEstimate(false);
        return;
    }
    if (estimate.tankMissing) {
        ShowError(dialogs("NoVehicleTank"));
        return;
    }
    show(EstimateTextsOf(estimate));
}

TfmJizdyEdit& TripEditor()
{
    return ProgramWindow<TfmJizdyEdit>();
}
