#include "refuelling/TfmTankovani.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QUrl>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DisplayUnits.h"
#include "core/FieldText.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowKeys.h"
#include "refuelling/FidelityPoints.h"
#include "refuelling/RefuellingChecks.h"
#include "refuelling/Refuellings.h"
#include "refuelling/RememberedNotesMenu.h"
#include "refuelling/TfmVyberRidice.h"
#include "refuelling/VehicleLogState.h"
#include "store/Database.h"
#include "ui_TfmTankovani.h"

using namespace Refuelling;

namespace
{

QAction* menuItem(QMenu* menu, const char* name)
{
    QAction* action = menu->addAction(QString());
    action->setObjectName(QLatin1String(name));
    return action;
}

// A header item: a picture and a caption, no action.
QAction* menuHeader(QMenu* menu, const char* name)
{
    QAction* action = menuItem(menu, name);
    action->setIcon(AppIcon(13));
    action->setEnabled(false);
    menu->addSeparator();
    return action;
}

int priceDecimals()
{
    return Settings::DesMistaCenaL.read();
}

} // namespace

TfmTankovani::TfmTankovani(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmTankovani>())
{
    m_ui->setupUi(this);
    m_ui->cbRezerva->setVisible(false);
    // The clickable labels look like links in whatever colours are in force.
    for (QLabel* link : {m_ui->lbDatum, m_ui->lbTachometr, m_ui->lbPoznamky})
        link->setForegroundRole(QPalette::Link);
    UseProgramDateFormats(this);
    // As many characters as the programme name's column takes.
    m_ui->cboBodyNazev->lineEdit()->setMaxLength(FidelityPoints::kNameLength);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    menuHeader(PopupMenu1, "SmerodatneUdaje");
    connect(menuItem(PopupMenu1, "Celkovcenapoetlitr1"), &QAction::triggered, this,
            [this] { choose(Computation::PricePerVolume); });
    connect(menuItem(PopupMenu1, "Celkovcenacenal1"), &QAction::triggered, this,
            [this] { choose(Computation::Volume); });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    menuHeader(PopupMenu2, "SmerodatneUdaje2");
    connect(menuItem(PopupMenu2, "Poetlitrcelkovcena1"), &QAction::triggered, this,
            [this] { choose(Computation::PricePerVolume); });
    connect(menuItem(PopupMenu2, "Poetlitrcenal1"), &QAction::triggered, this,
            [this] { choose(Computation::Total); });
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    menuHeader(PopupMenu3, "SmerodatneUdaje3");
    connect(menuItem(PopupMenu3, "Cenalcelkovcena1"), &QAction::triggered, this,
            [this] { choose(Computation::Volume); });
    connect(menuItem(PopupMenu3, "Cenalpoetlitr1"), &QAction::triggered, this,
            [this] { choose(Computation::Total); });
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    connect(menuItem(PopupMenu4, "PoslPouzite"), &QAction::triggered, this,
            [this] { m_ui->dtpDatum->setDate(LastUsedDate(settings(), Today())); });
    connect(menuItem(PopupMenu4, "Dnesni"), &QAction::triggered, this,
            [this] { m_ui->dtpDatum->setDate(Today()); });
    PopupMenu5 = new QMenu(this);
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));
    connect(menuItem(PopupMenu5, "PoslPouzity"), &QAction::triggered, this,
            [this] { m_ui->ledTachometr->setText(LastUsedOdometer(settings())); });
    connect(menuItem(PopupMenu5, "PrvniMozny"), &QAction::triggered, this, [this] {
        m_ui->ledTachometr->setText(QString::number(CurrentVehicleStatus().lastRefuelOdometer + 1));
    });
    PopupMenu6 = new QMenu(this);
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));

    // The number fields: each takes what its column holds (typing digits, and a decimal separator
    // where decimals go), and their caption goes back to normal on every change.
    const struct {
        QLineEdit* edit;
        NumberRule rule;
        bool price; // one of the triangle's three
    } numbers[] = {{m_ui->ledTachometr, NumberRule::whole(), false},
                   {m_ui->ledCena, NumberRule::decimal(7, 2), true},
                   {m_ui->ledLitru, NumberRule::decimal(5, 2), true},
                   {m_ui->ledCenaZaLitr, NumberRule::decimal(5, 3), true},
                   {m_ui->ledKurz, NumberRule::decimal(12, 6), false},
                   {m_ui->ledBody, NumberRule::whole(), false}};
    for (const auto& n : numbers) {
        HoldNumber(n.edit, n.rule);
        connect(n.edit, &QLineEdit::textChanged, this, [this, n] {
            SetBold(captionOf(n.edit), false);
            if (n.price)
                prepocitano = false;
        });
    }
    connect(m_ui->ledLitru, &QLineEdit::textChanged, this, &TfmTankovani::PrepocitatBody);
    connect(m_ui->dtpDatum, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        SetBold(m_ui->Label1, false);
        datum = date;
        d = quint16(date.day());
        m = quint16(date.month());
        r = quint16(date.year());
        PrepocitatBody();
    });
    connect(m_ui->cboPumpa, &QComboBox::currentTextChanged, this, &TfmTankovani::PrepocitatBody);
    connect(m_ui->cboTypPHM, &QComboBox::currentTextChanged, this, &TfmTankovani::PrepocitatBody);
    connect(m_ui->cbCiziMena, &QCheckBox::toggled, m_ui->ledKurz, &QWidget::setEnabled);

    // Show and Export open what is stored with the refuelling being edited; a new record has
    // nothing stored and several records at once have no one id.
    SetUpDocumentSlots(slotControls(), {this, &m_documentChanges, Documents::DocumentTable::Refuellings,
                                        [this] { return mode() == Mode::Edit ? m_editedId : 0; }});

    connect(m_ui->btUlozit, &QPushButton::clicked, this, &TfmTankovani::btUlozitClick);
    connect(m_ui->btZrusit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btNapoveda, &QPushButton::clicked, this, &TfmTankovani::btNapovedaClick);
    connect(m_ui->BitBtn1, &QToolButton::clicked, this, &TfmTankovani::BitBtn1Click);
    connect(m_ui->BitBtn2, &QToolButton::clicked, this, &TfmTankovani::BitBtn2Click);

    // The window sees keys, focus changes and clicks on its links before its controls.
    PreviewEnterEsc(
        this, [this] { btUlozitClick(); }, [this] { reject(); },
        AnswerKeyPress(this, Qt::Key_F1, [this] { btNapovedaClick(); }));
    // Leaving a field and a click on a caption, wherever they happen in the window.
    PreviewKeys(this, this);
}

TfmTankovani::~TfmTankovani() = default;

TfmTankovani::Mode TfmTankovani::mode() const
{
    const QString caption = windowTitle();
    if (caption == Preloz("Dialogs", "RefuelingNewRecord"))
        return Mode::New;
    if (caption == Preloz("Dialogs", "RefuelingMultipleEditing"))
        return Mode::Multiple;
    return Mode::Edit;
}

void TfmTankovani::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfmTankovani::translate()
{
    const QString unit = Settings::Objem.read();
    const QString volume = Preloz("Dialogs", "dlgRefFuelVolume");
    const QString total = Preloz("Dialogs", "dlgRefTotalPrice");
    const QString perUnit = Preloz("Dialogs", "dlgRefPrice") + QLatin1Char('/') + unit;
    m_ui->lblLitru->setText(volume + QStringLiteral(" (") + unit + QStringLiteral("):"));
    m_ui->lblCenaZaLitr->setText(perUnit + QLatin1Char(':'));
    m_ui->Label1->setText(Preloz("Dialogs", "dlgRefDate") + QLatin1Char(':'));
    m_ui->lblTachometr->setText(Preloz("Dialogs", "dlgRefOdometer") + QLatin1Char(':'));
    m_ui->lblCena->setText(total + QLatin1Char(':'));
    PopupMenu4->actions().at(0)->setText(Preloz("Dialogs", "dlgRefLastUsedDate"));
    PopupMenu4->actions().at(1)->setText(Preloz("Dialogs", "dlgRefToday"));
    PopupMenu5->actions().at(0)->setText(Preloz("Dialogs", "dlgRefLastUsedOdo"));
    PopupMenu5->actions().at(1)->setText(Preloz("Dialogs", "dlgRefFirstPossibleOdo"));
    // Each choice names the two values that count; the third is computed.
    const struct {
        QMenu* menu;
        QString first;
        QString second;
        QString third;
    } choices[] = {{PopupMenu1, total, volume, perUnit},
                   {PopupMenu2, volume, total, perUnit},
                   {PopupMenu3, perUnit, total, volume}};
    for (const auto& c : choices) {
        const QList<QAction*> actions = c.menu->actions(); // header, separator, two choices
        actions.at(0)->setText(Preloz("Dialogs", "dlgRefChooseValidData"));
        actions.at(2)->setText(c.first + QStringLiteral(", ") + c.second);
        actions.at(3)->setText(c.first + QStringLiteral(", ") + c.third);
    }
    m_ui->cbRezerva->setText(Preloz("Dialogs", "dlgRefRefueledFromReserve"));
    m_ui->cbPlna->setText(Preloz("Dialogs", "dlgRefRefueledToFull"));
    m_ui->Label3->setText(Preloz("Dialogs", "dlgRefFuelType"));
    m_ui->Label4->setText(Preloz("Dialogs", "dlgRefPaymentType"));
    m_ui->Label7->setText(Preloz("Dialogs", "dlgRefPetrolStation"));
    m_ui->Label5->setText(QLatin1Char(' ') + Preloz("Dialogs", "dlgRefRefueledForeignCurrency"));
    m_ui->lblKurz->setText(Preloz("Dialogs", "dlgRefCurrencyExchangeRate"));
    m_ui->lblBody->setText(Preloz("Dialogs", "dlgRefFidelityPts"));
    m_ui->Label8->setText(Preloz("Dialogs", "dlgRefConsumptionType"));
    m_ui->lblRidic->setText(Preloz("Dialogs", "dlgRefDriver"));
    m_ui->Label2->setText(Preloz("Dialogs", "dlgRefNotes"));
    m_ui->Label9->setText(Preloz("Dialogs", "dlgVMAttachedDocuments"));
    for (QLabel* label : {m_ui->lblPopisDokumentu1, m_ui->lblPopisDokumentu2, m_ui->lblPopisDokumentu3})
        label->setText(Preloz("Dialogs", "dlgVMDescription"));
    m_ui->btUlozit->setText(Preloz("Buttons", "Save"));
    m_ui->btZrusit->setText(Preloz("Buttons", "Cancel"));
    m_ui->btNapoveda->setText(Preloz("Buttons", "Help"));
    m_ui->lbPoznamky->setToolTip(Preloz("Hints", "LastUsedNotes"));

    m_ui->btUlozit->setIcon(AppIcon(11));
    m_ui->btZrusit->setIcon(AppIcon(12));
    m_ui->BitBtn2->setIcon(AppIcon(12));
    m_ui->btNapoveda->setIcon(AppIcon(54));
    TranslateDocumentSlots(slotControls());
}

void TfmTankovani::FormShow()
{
    translate();
    m_ui->Label6->setText(Settings::CurrencySymbol(settings()));
    m_ui->ledKurz->setText(FormatGeneral(Settings::NaposledyKurz.read()));
    m_ui->cbCiziMena->setChecked(false);
    m_ui->ledKurz->setEnabled(false);
    for (QWidget* caption : {static_cast<QWidget*>(m_ui->Label1), static_cast<QWidget*>(m_ui->lblTachometr),
                             static_cast<QWidget*>(m_ui->lblCena), static_cast<QWidget*>(m_ui->lblLitru),
                             static_cast<QWidget*>(m_ui->lblCenaZaLitr)})
        SetBold(caption, false);
    m_ui->cbRezerva->setTristate(false);
    m_ui->cbPlna->setTristate(false);
    m_documentChanges.clear();
    // An edit keeps the stored figures its command showed.
    if (mode() != Mode::Edit) {
        m_computedVolume = {};
        m_computedPricePerVolume = {};
    }

    const QStringList kinds = {Preloz("Other", "CTTown"), Preloz("Other", "CTOutOfTown"),
                               Preloz("Other", "CTHighway"), Preloz("Other", "CTCombined")};
    switch (mode()) {
    case Mode::New:
        m_ui->dtpDatum->setDate(Today());
        for (QLineEdit* edit :
             {m_ui->ledTachometr, m_ui->ledCena, m_ui->ledLitru, m_ui->ledCenaZaLitr, m_ui->ledBody,
              m_ui->ledRidic, m_ui->ledPopisDokumentu1, m_ui->ledPopisDokumentu2, m_ui->ledPopisDokumentu3,
              m_ui->edDokument1, m_ui->edDokument2, m_ui->edDokument3, m_ui->moPoznamky})
            edit->clear();
        for (QComboBox* combo : {m_ui->cboTypPHM, m_ui->cboPlatba, m_ui->cboPumpa})
            if (combo->currentIndex() < 0 && combo->count() > 0)
                combo->setCurrentIndex(0);
        m_ui->cboTypSpotreby->clear();
        m_ui->cboTypSpotreby->addItems(kinds);
        m_ui->cboTypSpotreby->setCurrentIndex(3);
        // A new record is typed from its date on, whichever field the last one ended in.
        m_ui->dtpDatum->setFocus();
        break;
    case Mode::Multiple: {
        for (QLineEdit* edit :
             {m_ui->ledTachometr, m_ui->ledCena, m_ui->ledLitru, m_ui->ledCenaZaLitr, m_ui->ledKurz,
              m_ui->ledBody, m_ui->ledPopisDokumentu1, m_ui->ledPopisDokumentu2, m_ui->ledPopisDokumentu3})
            edit->clear();
        m_ui->moPoznamky->setText(NoChangeText());
        m_driverId = PickedId::unchanged();
        m_ui->ledRidic->setText(NoChangeText());
        // Only the lists, the driver, the note and the two check boxes can change several rows.
        for (QWidget* field :
             {static_cast<QWidget*>(m_ui->dtpDatum), static_cast<QWidget*>(m_ui->ledTachometr),
              static_cast<QWidget*>(m_ui->ledCena), static_cast<QWidget*>(m_ui->ledLitru),
              static_cast<QWidget*>(m_ui->ledCenaZaLitr), static_cast<QWidget*>(m_ui->cbCiziMena),
              static_cast<QWidget*>(m_ui->ledKurz), static_cast<QWidget*>(m_ui->ledBody),
              static_cast<QWidget*>(m_ui->ledPopisDokumentu1),
              static_cast<QWidget*>(m_ui->ledPopisDokumentu2),
              static_cast<QWidget*>(m_ui->ledPopisDokumentu3), static_cast<QWidget*>(m_ui->lbDatum),
              static_cast<QWidget*>(m_ui->lbTachometr)})
            field->setEnabled(false);
        for (QCheckBox* box : {m_ui->cbRezerva, m_ui->cbPlna}) {
            box->setEnabled(true);
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        }
        EnableDocumentSlotButtons(slotControls(), false);
        break;
    }
    case Mode::Edit:
        break;
    }
}

void TfmTankovani::done(int result)
{
    const bool closing = isVisible();
    QDialog::done(result);
    if (closing)
        FormClose();
}

void TfmTankovani::FormClose()
{
    // The multiple-editing mode ends with its showing.
    for (QWidget* field :
         {static_cast<QWidget*>(m_ui->dtpDatum), static_cast<QWidget*>(m_ui->ledTachometr),
          static_cast<QWidget*>(m_ui->ledCena), static_cast<QWidget*>(m_ui->ledLitru),
          static_cast<QWidget*>(m_ui->ledCenaZaLitr), static_cast<QWidget*>(m_ui->cbCiziMena),
          static_cast<QWidget*>(m_ui->ledBody), static_cast<QWidget*>(m_ui->ledPopisDokumentu1),
          static_cast<QWidget*>(m_ui->ledPopisDokumentu2), static_cast<QWidget*>(m_ui->ledPopisDokumentu3),
          static_cast<QWidget*>(m_ui->lbDatum), static_cast<QWidget*>(m_ui->lbTachometr)})
        field->setEnabled(true);
    m_ui->ledKurz->setEnabled(m_ui->cbCiziMena->isChecked());
    EnableDocumentSlotButtons(slotControls(), true);
}

DocumentSlotControlSet TfmTankovani::slotControls() const
{
    return {{{m_ui->edDokument1, m_ui->ledPopisDokumentu1, m_ui->btVybrat1, m_ui->btSmazat1,
              m_ui->btZobrazit1, m_ui->btUlozit1},
             {m_ui->edDokument2, m_ui->ledPopisDokumentu2, m_ui->btVybrat2, m_ui->btSmazat2,
              m_ui->btZobrazit2, m_ui->btUlozit2},
             {m_ui->edDokument3, m_ui->ledPopisDokumentu3, m_ui->btVybrat3, m_ui->btSmazat3,
              m_ui->btZobrazit3, m_ui->btUlozit3}}};
}

void TfmTankovani::compute(Computation computation)
{
    const ComputedPrices out = ComputePrices(
        computation, {m_ui->ledCena->text(), m_ui->ledLitru->text(), m_ui->ledCenaZaLitr->text()},
        {m_ui->cbCiziMena->isChecked(), m_ui->ledKurz->text()}, priceDecimals());
    for (const LangKey& message : out.messages)
        ShowError(Preloz(message));
    m_ui->ledCena->setText(out.texts.total);
    m_ui->ledLitru->setText(out.texts.volume);
    m_ui->ledCenaZaLitr->setText(out.texts.pricePerVolume);
    if (out.exactVolume)
        m_computedVolume = {m_ui->ledLitru->text(), out.exactVolume};
    if (out.exactPricePerVolume)
        m_computedPricePerVolume = {m_ui->ledCenaZaLitr->text(), out.exactPricePerVolume};
    // A price typed in the foreign currency is converted once.
    m_ui->cbCiziMena->setChecked(false);
    prepocitano = true;
}

std::optional<double> TfmTankovani::exactVolume() const
{
    return m_ui->ledLitru->text() == m_computedVolume.text ? m_computedVolume.exact : std::nullopt;
}

std::optional<double> TfmTankovani::exactPricePerVolume() const
{
    return m_ui->ledCenaZaLitr->text() == m_computedPricePerVolume.text ? m_computedPricePerVolume.exact
                                                                        : std::nullopt;
}

void TfmTankovani::showStoredFigures(double litres, double pricePerLitre)
{
    m_ui->ledLitru->setText(FormatVolume(litres));
    m_ui->ledCenaZaLitr->setText(FormatGeneral(ShownPricePerVolume(pricePerLitre, priceDecimals())));
    m_computedVolume = {m_ui->ledLitru->text(), ConvertVolume(litres)};
    m_computedPricePerVolume = {m_ui->ledCenaZaLitr->text(), ConvertPricePerVolume(pricePerLitre)};
}

void TfmTankovani::choose(Computation computation)
{
    compute(computation);
    PrepocitatBody();
}

void TfmTankovani::leavePriceField(QLineEdit* edit)
{
    if (prepocitano)
        return;
    const LeaveDecision decision =
        LeavingPriceField({m_ui->ledCena->text(), m_ui->ledLitru->text(), m_ui->ledCenaZaLitr->text()});
    if (decision.action == LeaveAction::Compute) {
        compute(decision.computation);
    } else if (decision.action == LeaveAction::OfferChoice) {
        popUpBelow(edit == m_ui->ledCena ? PopupMenu1 : (edit == m_ui->ledLitru ? PopupMenu2 : PopupMenu3),
                   edit);
    }
}

void TfmTankovani::ledKurzExit()
{
    if (LeavingPriceField({m_ui->ledCena->text(), m_ui->ledLitru->text(), m_ui->ledCenaZaLitr->text()})
            .action == LeaveAction::OfferChoice)
        choose(Computation::Volume);
}

void TfmTankovani::popUpBelow(QMenu* menu, QWidget* widget)
{
    menu->popup(widget->mapToGlobal(QPoint(0, widget->height())));
}

void TfmTankovani::PrepocitatBody()
{
    PointsInput in;
    in.usePoints = Settings::PouzivatBody.read() == 1;
    in.fieldEnabled = m_ui->ledBody->isEnabled();
    in.station = m_ui->cboPumpa->currentText();
    in.fuel = m_ui->cboTypPHM->currentText();
    in.volume = m_ui->ledLitru->text();
    in.total = m_ui->ledCena->text();
    in.date = m_ui->dtpDatum->date();
    in.current = m_ui->ledBody->text();
    const QString points = Refuelling::FidelityPoints(in);
    if (points != in.current)
        m_ui->ledBody->setText(points);
}

void TfmTankovani::PopupMenu6Popup()
{
    FillRememberedNotesMenu(PopupMenu6,
                            mode() == Mode::Multiple ? QStringList{NoChangeText()} : QStringList(),
                            [this](const QString& note) { m_ui->moPoznamky->setText(note); });
    QLabel* link = m_ui->lbPoznamky;
    PopupMenu6->popup(link->mapToGlobal(QPoint(link->width() + 5, 5)));
}

void TfmTankovani::BitBtn1Click()
{
    ChooseDriverInto(&m_driverId, m_ui->ledRidic);
}

void TfmTankovani::BitBtn2Click()
{
    if (!m_ui->ledRidic->text().isEmpty()) {
        m_driverId = PickedId();
        m_ui->ledRidic->clear();
    } else if (mode() == Mode::Multiple) {
        m_driverId = PickedId::unchanged();
        m_ui->ledRidic->setText(NoChangeText());
    }
}

void TfmTankovani::btNapovedaClick()
{
    platform().openUrl(
        QUrl(WebAddresses::HelpTopicPage(appContext().WebLanguage, QStringLiteral("pridat-zaznam"))));
}

QWidget* TfmTankovani::captionOf(QWidget* field) const
{
    if (field == m_ui->dtpDatum)
        return m_ui->Label1;
    if (field == m_ui->ledTachometr)
        return m_ui->lblTachometr;
    if (field == m_ui->ledCena)
        return m_ui->lblCena;
    if (field == m_ui->ledLitru)
        return m_ui->lblLitru;
    if (field == m_ui->ledCenaZaLitr)
        return m_ui->lblCenaZaLitr;
    return nullptr; // the rate and the points are never marked
}

bool TfmTankovani::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) // a drop-down list, calendar or menu keeps its own events
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusOut:
        // A menu opened by leaving the field takes the focus too, and so does another window
        // coming to the front; neither is leaving the field.
        if (const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == m_ui->ledCena || watched == m_ui->ledLitru || watched == m_ui->ledCenaZaLitr)
            leavePriceField(static_cast<QLineEdit*>(widget));
        else if (watched == m_ui->ledKurz)
            ledKurzExit();
        break;
    case QEvent::MouseButtonRelease:
        if (!widget->isEnabled())
            break;
        if (watched == m_ui->lbDatum)
            popUpBelow(PopupMenu4, m_ui->lbDatum);
        else if (watched == m_ui->lbTachometr)
            popUpBelow(PopupMenu5, m_ui->lbTachometr);
        else if (watched == m_ui->lbPoznamky)
            PopupMenu6Popup();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmTankovani::btUlozitClick()
{
    if (!runChecks())
        return;
    saveAndClose();
}

bool TfmTankovani::runChecks()
{
    const auto lookUpIds = [this] {
        Transaction tx(Database::main());
        m_entryIds = LookUpEntryIds(Database::main(), m_ui->cboTypPHM->currentText(),
                                    m_ui->cboPlatba->currentText(), m_ui->cboPumpa->currentText());
        tx.commit();
    };
    // A database error reports and keeps the window open: nothing unchecked is saved.
    const auto guarded = [](const char* operation, const auto& step) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            ShowStandardError(QLatin1String(operation), e);
            return false;
        }
    };
    const Mode current = mode();
    if (current == Mode::Multiple)
        return guarded("CantObtainData", lookUpIds);

    datum = m_ui->dtpDatum->date();
    d = quint16(datum.day());
    m = quint16(datum.month());
    r = quint16(datum.year());
    const EntryTexts entry{datum,
                           m_ui->ledTachometr->text(),
                           m_ui->ledCena->text(),
                           m_ui->ledLitru->text(),
                           m_ui->ledCenaZaLitr->text(),
                           exactVolume(),
                           exactPricePerVolume()};
    std::optional<FieldFailure> failure = CheckFields(entry, Today());
    if (!failure)
        failure = CheckColumnRanges(entry);
    if (failure) {
        QWidget* fields[] = {m_ui->dtpDatum, m_ui->ledTachometr, m_ui->ledCena, m_ui->ledLitru,
                             m_ui->ledCenaZaLitr};
        QWidget* field = fields[int(failure->field)];
        SetBold(captionOf(field), true);
        ShowError(failure->message.text());
        field->setFocus();
        return false;
    }
    switch (CheckTank(entry.volume, CurrentVehicleStatus().tankVolume, Settings::OverovatNadrz.read(),
                      entry.exactVolume)) {
    case TankCheck::Refused:
        SetBold(m_ui->lblLitru, true);
        ShowError(Preloz("Dialogs", "dlgRefWrongRefueling"));
        m_ui->ledLitru->setFocus();
        return false;
    case TankCheck::Warned:
        ShowWarning(Preloz("Dialogs", "dlgRefWrongRefuelingNote"));
        break;
    case TankCheck::Passed:
        break;
    }

    // Shift held skips the trip book and the neighbouring refuellings.
    const bool checkOdometer = !IsShiftDown();
    const int vehicleId = CurrentVehicleId();
    const int odometer = entry.odometer.trimmed().toInt();
    const VehicleStatus status = CurrentVehicleStatus();
    OdometerBounds bounds;
    if (checkOdometer) {
        if (!guarded("CantObtainData", [&] {
                Transaction tx(Database::main());
                bounds = TripBookBounds(Database::main(), vehicleId, datum, status.lastOdometerChangeDate);
                tx.commit();
            }))
            return false;
        if (const std::optional<CheckMessage> outside = CheckTripBook(bounds, odometer)) {
            ShowError(outside->text());
            return false;
        }
    }
    if (!guarded("CantObtainData", lookUpIds))
        return false;
    if (m_ui->ledBody->text().trimmed().isEmpty())
        m_ui->ledBody->setText(QStringLiteral("0"));
    if (m_driverId.isUnchanged())
        m_driverId = PickedId();

    if (checkOdometer) {
        NeighbourInput in;
        in.vehicleId = vehicleId;
        in.editedId = current == Mode::Edit ? m_editedId : 0;
        in.newRecord = current == Mode::New;
        in.date = datum;
        in.odometer = odometer;
        in.lastOdometerChange = status.lastOdometerChangeDate;
        in.newOdometerReading = status.newOdometerReading;
        in.tripUpper = bounds.upper;
        in.today = Today();
        std::optional<CheckMessage> excluded;
        // The vehicle log holds every refuelling of its vehicle: no need to read them again.
        const VehicleLogState* log = vehicleLog();
        if (const VehicleLog* held = log ? log->heldLog(vehicleId) : nullptr) {
            excluded = CheckNeighbours(held->course, in);
        } else if (!guarded(current == Mode::New ? "CantObtainData" : "CantSaveData", [&] {
                       Transaction tx(Database::main());
                       excluded = CheckNeighbours(Database::main(), in);
                       tx.commit();
                   })) {
            return false;
        }
        if (excluded) {
            ShowError(excluded->text());
            return false;
        }
    }
    return true;
}

void TfmTankovani::saveAndClose()
{
    // The window stays open with what the user typed when the save fails or is stopped.
    if (onSave) {
        try {
            if (!onSave())
                return;
        } catch (const std::exception& e) {
            ShowStandardError(QStringLiteral("CantSaveData"), e);
            return;
        }
    }
    // Offered as the last used values from now on: only what was stored.
    if (mode() != Mode::Multiple) {
        const std::optional<double> rate = ReadTypedNumber(m_ui->ledKurz->text());
        if (!RememberEntry(settings(), datum, m_ui->ledTachometr->text().trimmed().toInt(), rate.value_or(0),
                           m_ui->moPoznamky->text()))
            NoteSettingsNotSaved(settings());
    }
    accept();
}

TfmTankovani& RefuellingWindow()
{
    return ProgramWindow<TfmTankovani>();
}
