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
#include "gui/BusyNotice.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowKeys.h"
#include "refuelling/RefuellingChecks.h"
#include "refuelling/Refuellings.h"
#include "refuelling/RememberedNotesMenu.h"
#include "refuelling/TfmVyberRidice.h"
#include "store/Database.h"
#include "ui_TfmTankovani.h"

using namespace Refuelling;

namespace
{

QLabel* hiddenLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->hide();
    return label;
}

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
    Ui::TfmTankovani* u = m_ui.get();
    lbIdPHM = hiddenLabel(this, "lbIdPHM");
    lbIdPlatby = hiddenLabel(this, "lbIdPlatby");
    lbIdPumpy = hiddenLabel(this, "lbIdPumpy");
    lbIdRidice = hiddenLabel(this, "lbIdRidice");
    lbIdTankovani = hiddenLabel(this, "lbIdTankovani");
    u->cbRezerva->setVisible(false);
    // The clickable labels look like links in whatever colours are in force.
    for (QLabel* link : {u->lbDatum, u->lbTachometr, u->lbPoznamky})
        link->setForegroundRole(QPalette::Link);
    UseProgramDateFormats(this);
    // The programme name's column takes 20 characters.
    u->cboBodyNazev->lineEdit()->setMaxLength(20);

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

    // The number fields: their caption goes back to normal and their filter runs on every change.
    const struct {
        QLineEdit* edit;
        bool decimals;
        bool price; // one of the triangle's three
    } numbers[] = {{u->ledTachometr, false, false}, {u->ledCena, true, true},  {u->ledLitru, true, true},
                   {u->ledCenaZaLitr, true, true},  {u->ledKurz, true, false}, {u->ledBody, false, false}};
    for (const auto& n : numbers) {
        m_numberFields.insert(n.edit, n.decimals);
        connect(n.edit, &QLineEdit::textChanged, this, [this, n] {
            SetBold(captionOf(n.edit), false);
            KeepDigitsOnly(n.edit, n.decimals);
            if (n.price)
                prepocitano = false;
        });
    }
    connect(u->ledLitru, &QLineEdit::textChanged, this, &TfmTankovani::PrepocitatBody);
    connect(u->dtpDatum, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        SetBold(m_ui->Label1, false);
        datum = date;
        d = quint16(date.day());
        m = quint16(date.month());
        r = quint16(date.year());
        PrepocitatBody();
    });
    connect(u->cboPumpa, &QComboBox::currentTextChanged, this, &TfmTankovani::PrepocitatBody);
    connect(u->cboTypPHM, &QComboBox::currentTextChanged, this, &TfmTankovani::PrepocitatBody);
    connect(u->cbCiziMena, &QCheckBox::toggled, u->ledKurz, &QWidget::setEnabled);

    // Show and Export open what is stored with the refuelling being edited; a new record has
    // nothing stored and several records at once have no one id.
    Panel = new BusyPanel(this);
    SetUpDocumentSlots(slotControls(),
                       {this,
                        &m_documentChanges,
                        Documents::DocumentTable::Refuellings,
                        [this] { return mode() == Mode::Edit ? lbIdTankovani->text().toInt() : 0; },
                        {[this](const QString& text) { Panel->showText(text); }, [this] { Panel->hide(); }}});

    connect(u->btUlozit, &QPushButton::clicked, this, &TfmTankovani::btUlozitClick);
    connect(u->btZrusit, &QPushButton::clicked, this, &QDialog::reject);
    connect(u->btNapoveda, &QPushButton::clicked, this, &TfmTankovani::btNapovedaClick);
    connect(u->BitBtn1, &QToolButton::clicked, this, &TfmTankovani::BitBtn1Click);
    connect(u->BitBtn2, &QToolButton::clicked, this, &TfmTankovani::BitBtn2Click);

    // The window sees keys, focus changes and clicks on its links before its controls.
    for (auto field = m_numberFields.cbegin(); field != m_numberFields.cend(); ++field)
        FilterTyping(
            static_cast<QLineEdit*>(const_cast<QObject*>(field.key())),
            [this](const QLineEdit* edit, const QString& typed) { return acceptsTyping(edit, typed); });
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
    Ui::TfmTankovani* u = m_ui.get();
    const QString unit = Settings::Objem.read();
    const QString volume = Preloz("Dialogs", "dlgRefFuelVolume");
    const QString total = Preloz("Dialogs", "dlgRefTotalPrice");
    const QString perUnit = Preloz("Dialogs", "dlgRefPrice") + QLatin1Char('/') + unit;
    u->lblLitru->setText(volume + QStringLiteral(" (") + unit + QStringLiteral("):"));
    u->lblCenaZaLitr->setText(perUnit + QLatin1Char(':'));
    u->Label1->setText(Preloz("Dialogs", "dlgRefDate") + QLatin1Char(':'));
    u->lblTachometr->setText(Preloz("Dialogs", "dlgRefOdometer") + QLatin1Char(':'));
    u->lblCena->setText(total + QLatin1Char(':'));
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
    u->cbRezerva->setText(Preloz("Dialogs", "dlgRefRefueledFromReserve"));
    u->cbPlna->setText(Preloz("Dialogs", "dlgRefRefueledToFull"));
    u->Label3->setText(Preloz("Dialogs", "dlgRefFuelType"));
    u->Label4->setText(Preloz("Dialogs", "dlgRefPaymentType"));
    u->Label7->setText(Preloz("Dialogs", "dlgRefPetrolStation"));
    u->Label5->setText(QLatin1Char(' ') + Preloz("Dialogs", "dlgRefRefueledForeignCurrency"));
    u->lblKurz->setText(Preloz("Dialogs", "dlgRefCurrencyExchangeRate"));
    u->lblBody->setText(Preloz("Dialogs", "dlgRefFidelityPts"));
    u->Label8->setText(Preloz("Dialogs", "dlgRefConsumptionType"));
    u->lblRidic->setText(Preloz("Dialogs", "dlgRefDriver"));
    u->Label2->setText(Preloz("Dialogs", "dlgRefNotes"));
    u->Label9->setText(Preloz("Dialogs", "dlgVMAttachedDocuments"));
    for (QLabel* label : {u->lblPopisDokumentu1, u->lblPopisDokumentu2, u->lblPopisDokumentu3})
        label->setText(Preloz("Dialogs", "dlgVMDescription"));
    u->btUlozit->setText(Preloz("Buttons", "Save"));
    u->btZrusit->setText(Preloz("Buttons", "Cancel"));
    u->btNapoveda->setText(Preloz("Buttons", "Help"));
    u->lbPoznamky->setToolTip(Preloz("Hints", "LastUsedNotes"));

    u->btUlozit->setIcon(AppIcon(11));
    u->btZrusit->setIcon(AppIcon(12));
    u->BitBtn2->setIcon(AppIcon(12));
    u->btNapoveda->setIcon(AppIcon(54));
    TranslateDocumentSlots(slotControls());
}

void TfmTankovani::FormShow()
{
    Ui::TfmTankovani* u = m_ui.get();
    translate();
    u->Label6->setText(Settings::CurrencySymbol(settings()));
    u->ledKurz->setText(FormatGeneral(Settings::NaposledyKurz.read()));
    u->cbCiziMena->setChecked(false);
    u->ledKurz->setEnabled(false);
    for (QWidget* caption : {static_cast<QWidget*>(u->Label1), static_cast<QWidget*>(u->lblTachometr),
                             static_cast<QWidget*>(u->lblCena), static_cast<QWidget*>(u->lblLitru),
                             static_cast<QWidget*>(u->lblCenaZaLitr)})
        SetBold(caption, false);
    u->cbRezerva->setTristate(false);
    u->cbPlna->setTristate(false);
    m_documentChanges.clear();

    const QStringList kinds = {Preloz("Other", "CTTown"), Preloz("Other", "CTOutOfTown"),
                               Preloz("Other", "CTHighway"), Preloz("Other", "CTCombined")};
    switch (mode()) {
    case Mode::New:
        u->dtpDatum->setDate(Today());
        for (QLineEdit* edit :
             {u->ledTachometr, u->ledCena, u->ledLitru, u->ledCenaZaLitr, u->ledBody, u->ledRidic,
              u->ledPopisDokumentu1, u->ledPopisDokumentu2, u->ledPopisDokumentu3, u->edDokument1,
              u->edDokument2, u->edDokument3, u->moPoznamky})
            edit->clear();
        for (QComboBox* combo : {u->cboTypPHM, u->cboPlatba, u->cboPumpa})
            if (combo->currentIndex() < 0 && combo->count() > 0)
                combo->setCurrentIndex(0);
        u->cboTypSpotreby->clear();
        u->cboTypSpotreby->addItems(kinds);
        u->cboTypSpotreby->setCurrentIndex(3);
        // A new record is typed from its date on, whichever field the last one ended in.
        u->dtpDatum->setFocus();
        break;
    case Mode::Multiple: {
        for (QLineEdit* edit :
             {u->ledTachometr, u->ledCena, u->ledLitru, u->ledCenaZaLitr, u->ledKurz, u->ledBody,
              u->ledPopisDokumentu1, u->ledPopisDokumentu2, u->ledPopisDokumentu3})
            edit->clear();
        u->moPoznamky->setText(NoChangeText());
        lbIdRidice->clear();
        u->ledRidic->setText(NoChangeText());
        // Only the lists, the driver, the note and the two check boxes can change several rows.
        for (QWidget* field :
             {static_cast<QWidget*>(u->dtpDatum), static_cast<QWidget*>(u->ledTachometr),
              static_cast<QWidget*>(u->ledCena), static_cast<QWidget*>(u->ledLitru),
              static_cast<QWidget*>(u->ledCenaZaLitr), static_cast<QWidget*>(u->cbCiziMena),
              static_cast<QWidget*>(u->ledKurz), static_cast<QWidget*>(u->ledBody),
              static_cast<QWidget*>(u->ledPopisDokumentu1), static_cast<QWidget*>(u->ledPopisDokumentu2),
              static_cast<QWidget*>(u->ledPopisDokumentu3), static_cast<QWidget*>(u->lbDatum),
              static_cast<QWidget*>(u->lbTachometr)})
            field->setEnabled(false);
        for (QCheckBox* box : {u->cbRezerva, u->cbPlna}) {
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
    Ui::TfmTankovani* u = m_ui.get();
    for (QWidget* field :
         {static_cast<QWidget*>(u->dtpDatum), static_cast<QWidget*>(u->ledTachometr),
          static_cast<QWidget*>(u->ledCena), static_cast<QWidget*>(u->ledLitru),
          static_cast<QWidget*>(u->ledCenaZaLitr), static_cast<QWidget*>(u->cbCiziMena),
          static_cast<QWidget*>(u->ledBody), static_cast<QWidget*>(u->ledPopisDokumentu1),
          static_cast<QWidget*>(u->ledPopisDokumentu2), static_cast<QWidget*>(u->ledPopisDokumentu3),
          static_cast<QWidget*>(u->lbDatum), static_cast<QWidget*>(u->lbTachometr)})
        field->setEnabled(true);
    u->ledKurz->setEnabled(u->cbCiziMena->isChecked());
    EnableDocumentSlotButtons(slotControls(), true);
}

DocumentSlotControlSet TfmTankovani::slotControls() const
{
    Ui::TfmTankovani* u = m_ui.get();
    return {
        {{u->edDokument1, u->ledPopisDokumentu1, u->btVybrat1, u->btSmazat1, u->btZobrazit1, u->btUlozit1},
         {u->edDokument2, u->ledPopisDokumentu2, u->btVybrat2, u->btSmazat2, u->btZobrazit2, u->btUlozit2},
         {u->edDokument3, u->ledPopisDokumentu3, u->btVybrat3, u->btSmazat3, u->btZobrazit3, u->btUlozit3}}};
}

void TfmTankovani::compute(Computation computation)
{
    Ui::TfmTankovani* u = m_ui.get();
    const ComputedPrices out =
        ComputePrices(computation, {u->ledCena->text(), u->ledLitru->text(), u->ledCenaZaLitr->text()},
                      {u->cbCiziMena->isChecked(), u->ledKurz->text()}, priceDecimals());
    for (const LangKey& message : out.messages)
        ShowError(Preloz(message));
    u->ledCena->setText(out.texts.total);
    u->ledLitru->setText(out.texts.volume);
    u->ledCenaZaLitr->setText(out.texts.pricePerVolume);
    // A price typed in the foreign currency is converted once.
    u->cbCiziMena->setChecked(false);
    prepocitano = true;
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
    Ui::TfmTankovani* u = m_ui.get();
    const LeaveDecision decision =
        LeavingPriceField({u->ledCena->text(), u->ledLitru->text(), u->ledCenaZaLitr->text()});
    if (decision.action == LeaveAction::Compute) {
        compute(decision.computation);
    } else if (decision.action == LeaveAction::OfferChoice) {
        popUpBelow(edit == u->ledCena ? PopupMenu1 : (edit == u->ledLitru ? PopupMenu2 : PopupMenu3), edit);
    }
}

void TfmTankovani::ledKurzExit()
{
    Ui::TfmTankovani* u = m_ui.get();
    if (LeavingPriceField({u->ledCena->text(), u->ledLitru->text(), u->ledCenaZaLitr->text()}).action ==
        LeaveAction::OfferChoice)
        choose(Computation::Volume);
}

void TfmTankovani::popUpBelow(QMenu* menu, QWidget* widget)
{
    menu->popup(widget->mapToGlobal(QPoint(0, widget->height())));
}

void TfmTankovani::PrepocitatBody()
{
    Ui::TfmTankovani* u = m_ui.get();
    PointsInput in;
    in.usePoints = Settings::PouzivatBody.read() == 1;
    in.fieldEnabled = u->ledBody->isEnabled();
    in.station = u->cboPumpa->currentText();
    in.fuel = u->cboTypPHM->currentText();
    in.volume = u->ledLitru->text();
    in.total = u->ledCena->text();
    in.date = u->dtpDatum->date();
    in.current = u->ledBody->text();
    const QString points = Refuelling::FidelityPoints(in);
    if (points != in.current)
        u->ledBody->setText(points);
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
    ChooseDriverInto(lbIdRidice, m_ui->ledRidic);
}

void TfmTankovani::BitBtn2Click()
{
    if (!m_ui->ledRidic->text().isEmpty()) {
        lbIdRidice->setText(QStringLiteral("NULL"));
        m_ui->ledRidic->clear();
    } else if (mode() == Mode::Multiple) {
        lbIdRidice->clear();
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
    Ui::TfmTankovani* u = m_ui.get();
    if (field == u->dtpDatum)
        return u->Label1;
    if (field == u->ledTachometr)
        return u->lblTachometr;
    if (field == u->ledCena)
        return u->lblCena;
    if (field == u->ledLitru)
        return u->lblLitru;
    if (field == u->ledCenaZaLitr)
        return u->lblCenaZaLitr;
    return nullptr; // the rate and the points are never marked
}

bool TfmTankovani::acceptsTyping(const QLineEdit* edit, const QString& typed) const
{
    return AcceptsNumberKey(edit->text(), typed, m_numberFields.value(edit));
}

bool TfmTankovani::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) // a drop-down list, calendar or menu keeps its own events
        return QDialog::eventFilter(watched, event);
    Ui::TfmTankovani* u = m_ui.get();
    switch (event->type()) {
    case QEvent::FocusOut:
        // A menu opened by leaving the field takes the focus too, and so does another window
        // coming to the front; neither is leaving the field.
        if (const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == u->ledCena || watched == u->ledLitru || watched == u->ledCenaZaLitr)
            leavePriceField(static_cast<QLineEdit*>(widget));
        else if (watched == u->ledKurz)
            ledKurzExit();
        break;
    case QEvent::MouseButtonRelease:
        if (!widget->isEnabled())
            break;
        if (watched == u->lbDatum)
            popUpBelow(PopupMenu4, u->lbDatum);
        else if (watched == u->lbTachometr)
            popUpBelow(PopupMenu5, u->lbTachometr);
        else if (watched == u->lbPoznamky)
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
    Ui::TfmTankovani* u = m_ui.get();
    const auto lookUpIds = [this, u] {
        Transaction tx(Database::main());
        const EntryIds ids = LookUpEntryIds(Database::main(), u->cboTypPHM->currentText(),
                                            u->cboPlatba->currentText(), u->cboPumpa->currentText());
        tx.commit();
        const auto idText = [](int id) { return id > 0 ? QString::number(id) : QString(); };
        lbIdPHM->setText(idText(ids.fuel));
        lbIdPlatby->setText(idText(ids.payment));
        lbIdPumpy->setText(idText(ids.station));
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

    datum = u->dtpDatum->date();
    d = quint16(datum.day());
    m = quint16(datum.month());
    r = quint16(datum.year());
    const EntryTexts entry{datum, u->ledTachometr->text(), u->ledCena->text(), u->ledLitru->text(),
                           u->ledCenaZaLitr->text()};
    std::optional<FieldFailure> failure = CheckFields(entry, Today());
    if (!failure)
        failure = CheckColumnRanges(entry);
    if (failure) {
        QWidget* fields[] = {u->dtpDatum, u->ledTachometr, u->ledCena, u->ledLitru, u->ledCenaZaLitr};
        QWidget* field = fields[int(failure->field)];
        SetBold(captionOf(field), true);
        ShowError(failure->message.text());
        field->setFocus();
        return false;
    }
    switch (CheckTank(entry.volume, CurrentVehicleStatus().tankVolume, Settings::OverovatNadrz.read())) {
    case TankCheck::Refused:
        SetBold(u->lblLitru, true);
        ShowError(Preloz("Dialogs", "dlgRefWrongRefueling"));
        u->ledLitru->setFocus();
        return false;
    case TankCheck::Warned:
        ShowWarning(Preloz("Dialogs", "dlgRefWrongRefuelingNote"));
        break;
    case TankCheck::Passed:
        break;
    }

    // Shift held skips the trip book and the neighbouring refuellings.
    const bool checkOdometer = !IsShiftDown();
    const int vehicleId = mainWindow() ? mainWindow()->currentVehicleId() : 0;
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
    if (u->ledBody->text().trimmed().isEmpty())
        u->ledBody->setText(QStringLiteral("0"));
    if (lbIdRidice->text().isEmpty())
        lbIdRidice->setText(QStringLiteral("NULL"));
    const std::optional<double> rate = ReadTypedNumber(u->ledKurz->text());
    if (!RememberEntry(settings(), datum, odometer, rate.value_or(0), u->moPoznamky->text()))
        NoteSettingsNotSaved(settings());

    if (checkOdometer) {
        NeighbourInput in;
        in.vehicleId = vehicleId;
        in.editedId = current == Mode::Edit ? lbIdTankovani->text().toInt() : 0;
        in.newRecord = current == Mode::New;
        in.date = datum;
        in.odometer = odometer;
        in.lastOdometerChange = status.lastOdometerChangeDate;
        in.newOdometerReading = status.newOdometerReading;
        in.tripUpper = bounds.upper;
        in.today = Today();
        std::optional<CheckMessage> excluded;
        if (!guarded(current == Mode::New ? "CantObtainData" : "CantSaveData", [&] {
                Transaction tx(Database::main());
                excluded = CheckNeighbours(Database::main(), in);
                tx.commit();
            }))
            return false;
        if (excluded) {
            ShowError(excluded->text());
            return false;
        }
    }
    return true;
}

void TfmTankovani::saveAndClose()
{
    if (onSave) {
        try {
            onSave();
        } catch (const std::exception& e) {
            // The window stays open with what the user typed.
            ShowStandardError(QStringLiteral("CantSaveData"), e);
            return;
        }
    }
    accept();
}

TfmTankovani& RefuellingWindow()
{
    return ProgramWindow<TfmTankovani>();
}
