#include "trips/TfmJizdyEdit.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMenu>

#include "core/Clock.h"
#include "core/TextAid.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowPlacement.h"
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
    const QString hours = QString::number(minutes / 60);
    return minutes % 60 ? hours + QStringLiteral(",5 h") : hours + QStringLiteral(" h");
}

} // namespace

TfmJizdyEdit::TfmJizdyEdit(QWidget* parent) : TripEditBase(parent), m_ui(std::make_unique<Ui::TfmJizdyEdit>())
{
    m_ui->setupUi(this);
    Ui::TfmJizdyEdit* u = m_ui.get();
    UseProgramDateFormats(this);
    u->Bevel4->setFixedHeight(EstimatePanelHeight() - std::max(0, layout()->spacing()));
    u->Bevel4->hide();
    buildMenus();
    connectCommonControls({u->ledTachoStart, u->ledTachoCil}, PlaceLength, MemoLength);
    buildRouteMenu(RouteMenuKind::Trips);
    connect(u->btRozbalit, &QPushButton::clicked, this, &TfmJizdyEdit::btRozbalitClick);
    connect(u->btCasOdjezdu, &QPushButton::clicked, this,
            [this] { popUpBelow(pmCasOdjezdu, m_ui->btCasOdjezdu); });
    connect(u->btCasPrijezdu, &QPushButton::clicked, this,
            [this] { popUpBelow(pmCasPrijezdu, m_ui->btCasPrijezdu); });
    connect(u->btTrvaniCesty, &QPushButton::clicked, this,
            [this] { popUpBelow(pmTrvaniCesty, m_ui->btTrvaniCesty); });
    connect(u->dtpCasOdjezdu, &QTimeEdit::timeChanged, this, &TfmJizdyEdit::departureTimeChanged);
    connect(u->dtpCasPrijezdu, &QTimeEdit::timeChanged, this, &TfmJizdyEdit::arrivalTimeChanged);
    connect(u->dtpDatumOdjezdu, &QDateEdit::dateChanged, this, &TfmJizdyEdit::departureDateChanged);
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
    for (int minutes = 6 * 60; minutes <= 20 * 60; minutes += 30) {
        const QTime time(minutes / 60, minutes % 60);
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
    for (int minutes = 30; minutes <= 720; minutes += 30) {
        QAction* item = pmTrvaniCesty->addAction(durationCaption(minutes));
        item->setData(minutes);
        connect(item, &QAction::triggered, this, [this, minutes] { durationItem(minutes); });
    }
}

void TfmJizdyEdit::popUpBelow(QMenu* menu, QWidget* button)
{
    menu->popup(button->mapToGlobal(QPoint(0, button->height() + 3)));
}

void TfmJizdyEdit::translate()
{
    Ui::TfmJizdyEdit* u = m_ui.get();
    const std::pair<QLabel*, const char*> captions[] = {{u->Label1, "dlgRBEDepartureDate"},
                                                        {u->Label4, "dlgRBEArrivalDate"},
                                                        {u->Label5, "dlgRBEDepartureTime"},
                                                        {u->Label6, "dlgRBEArrivalTime"}};
    for (const auto& [label, key] : captions)
        label->setText(dialogs(key));
    translateCommonControls();
    u->btTrvaniCesty->setIcon(AppIcon(93));
    u->btCasOdjezdu->setIcon(AppIcon(81));
    u->btCasPrijezdu->setIcon(AppIcon(81));
}

void TfmJizdyEdit::FormShow()
{
    translate();
    if (mode() == EditMode::New)
        resetForNewTrip();
    if (m_estimateOpen)
        btRozbalitClick();
    // The captions are in: the window takes the size they need before the panel adds to it.
    layout()->activate();
    CenterOnScreen(this);
}

void TfmJizdyEdit::resetForNewTrip()
{
    // The opener's starting odometer stays.
    Ui::TfmJizdyEdit* u = m_ui.get();
    const QDateTime now = resetCommonForNew();
    u->dtpDatumOdjezdu->setDate(now.date());
    u->dtpDatumPrijezdu->setDate(now.date());
    u->dtpCasOdjezdu->setTime(now.time());
    u->dtpCasPrijezdu->setTime(now.time());
}

void TfmJizdyEdit::done(int result)
{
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
    if (arrival > departure)
        m_duration = departure.secsTo(arrival);
}

void TfmJizdyEdit::departureTimeChanged()
{
    if (m_duration)
        m_ui->dtpCasPrijezdu->setTime(m_ui->dtpCasOdjezdu->time().addSecs(*m_duration));
}

void TfmJizdyEdit::arrivalTimeChanged()
{
    rememberDurationIfLater();
}

void TfmJizdyEdit::departureDateChanged()
{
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
    rememberDurationIfLater();
}

// --- what the commands fill ----------------------------------------------------------------

TripEditBase::Fields TfmJizdyEdit::fields() const
{
    Ui::TfmJizdyEdit* u = m_ui.get();
    return {u->cboOdkud,    u->cboPres,       u->cboKam,      u->cboTypJizdy, u->ledRidic,
            u->ledZakaznik, u->ledTachoStart, u->ledTachoCil, u->moUcel,      u->moPoznamka};
}

QList<QWidget*> TfmJizdyEdit::singleRecordControls() const
{
    Ui::TfmJizdyEdit* u = m_ui.get();
    return {u->dtpDatumOdjezdu, u->dtpCasOdjezdu, u->dtpDatumPrijezdu, u->dtpCasPrijezdu,
            u->ledTachoStart,   u->ledTachoCil,   u->btRozbalit,       u->btVyletInfo};
}

void TfmJizdyEdit::fillDates(const BookRecord& record)
{
    Ui::TfmJizdyEdit* u = m_ui.get();
    m_duration.reset();
    u->dtpDatumOdjezdu->setDate(record.departure.date());
    u->dtpDatumPrijezdu->setDate(record.arrival.date());
    u->dtpCasOdjezdu->setTime(record.departure.time());
    u->dtpCasPrijezdu->setTime(record.arrival.time());
    m_duration.reset();
}

// --- OK -------------------------------------------------------------------------------------

TripEntry TfmJizdyEdit::entry() const
{
    Ui::TfmJizdyEdit* u = m_ui.get();
    TripEntry e;
    e.id = lbId->text().toInt();
    e.vehicleId = lbIdAuta->text().toInt();
    e.driverId = IdFromText(lbIdRidice->text());
    e.customerId = IdFromText(lbIdZakaznika->text());
    e.departure = WholeSeconds(QDateTime(u->dtpDatumOdjezdu->date(), u->dtpCasOdjezdu->time()));
    e.arrival = WholeSeconds(QDateTime(u->dtpDatumPrijezdu->date(), u->dtpCasPrijezdu->time()));
    e.odometerStart = OdometerFromText(u->ledTachoStart->text());
    e.odometerEnd = OdometerFromText(u->ledTachoCil->text());
    e.from = u->cboOdkud->currentText();
    e.over = u->cboPres->currentText();
    e.to = u->cboKam->currentText();
    e.purpose = u->moUcel->toPlainText();
    e.category = u->cboTypJizdy->currentIndex();
    e.note = u->moPoznamka->toPlainText();
    return e;
}

bool TfmJizdyEdit::confirm()
{
    fillBlanksBeforeChecks();
    const TripEntry trip = entry();
    const bool editing = mode() == EditMode::Edit;
    const CheckOptions options{editing, IsShiftDown(), Today()};
    int written = 0;
    if (!checkAndWrite([&](Database& db) { return CheckTrip(db, trip, options); },
                       [&](Database& db) { written = WriteTrip(db, trip, editing); }))
        return false;
    m_writtenId = written;
    return true;
}

// --- fuel estimate --------------------------------------------------------------------------

void TfmJizdyEdit::showEstimate(bool open)
{
    if (open == m_estimateOpen)
        return;
    m_estimateOpen = open;
    m_ui->btRozbalit->setText(open ? QStringLiteral("-") : QStringLiteral("+"));
    // The layout learns of the panel at once, so its minimum never holds the new height back.
    const int height = this->height();
    m_ui->Bevel4->setVisible(open);
    layout()->activate();
    const int delta = EstimatePanelHeight();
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
    show(UnknownEstimateTexts());
    const std::optional<int> vehicle = IdFromText(lbIdAuta->text());
    if (!vehicle)
        return;
    FuelEstimate estimate;
    try {
        Transaction tx(Database::main());
        estimate = ReadFuelEstimate(Database::main(), *vehicle);
        tx.commit();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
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
