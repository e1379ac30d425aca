/*
 * A refuelling dialog with three modes, told apart only by its caption: a new record, an edit of
 * one stored record, or a change to several rows at once. Callers pick the mode with prepareNew,
 * prepareEdit or prepareMultiple and give the database writes with setWrites. Each
 * program-initiated show runs FormShow, which translates the texts and resets the fields for the
 * mode. While the user types, the price triangle of total, volume and price per unit fills in its
 * third value, and the fidelity points are recomputed. Save runs the field, trip-book and
 * neighbour checks, then passes a Record or a BulkChange to the stored write. Closing re-enables
 * what multiple mode disabled.
 */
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
#include "gui/Acting.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/FileOpening.h"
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

// Adds an action with an empty text and the given object name. translate later sets each text by
// the action's position in its menu, so the order in which the constructor adds items matters.
QAction* menuItem(QMenu* menu, const char* name)
{
    QAction* action = menu->addAction(QString());
    action->setObjectName(QLatin1String(name));
    return action;
}

// A header item: a picture and a caption, no action.
QAction* menuHeader(QMenu* menu, const char* name)
{
    // The separator added after the header is why translate finds the two choices of each price
    // menu at indexes 2 and 3, not 1 and 2.
    QAction* action = menuItem(menu, name);
    action->setIcon(AppIcon(13));
    action->setEnabled(false);
    menu->addSeparator();
    return action;
}

// The number of decimals for the price per unit, read from the settings on each call. Both the
// triangle computation and the display of stored figures use it.
int priceDecimals()
{
    return Settings::DesMistaCenaL.read();
}

// The four kinds of driving, in the order of the index a record stores. Index 3, the combined
// kind, is what a new record starts with and what record() saves when nothing is selected.
QStringList kindsOfDriving()
{
    return {Preloz("Other", "CTTown"), Preloz("Other", "CTOutOfTown"), Preloz("Other", "CTHighway"),
            Preloz("Other", "CTCombined")};
}

// The first entry with that text; without one the selection stays.
void selectText(QComboBox* combo, const QString& text)
{
    // The match is exact and case-sensitive, so a stored name that differs only in case leaves the
    // current selection as it is.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

TfmTankovani::TfmTankovani(QWidget* parent) : EditDialog(parent), m_ui(std::make_unique<Ui::TfmTankovani>())
{
    m_ui->setupUi(this);
    // The reserve box stays hidden, even though prepareNew and FormShow still set its state.
    m_ui->cbRezerva->setVisible(false);
    // The clickable labels look like links in whatever colours are in force.
    for (QLabel* link : {m_ui->lbDatum, m_ui->lbTachometr, m_ui->lbPoznamky})
        link->setForegroundRole(QPalette::Link);
    UseProgramDateFormats(this);
    // As many characters as the programme name's column takes.
    m_ui->cboBodyNazev->lineEdit()->setMaxLength(FidelityPoints::kNameLength);

    // Menus 1 to 3 are the price-triangle choices. Each pops up below the total, the volume or the
    // price per unit when leaving that field offers a choice. Every option names the two values to
    // keep and computes the remaining one.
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
    // Menu 4 sets the date to the last used date or to today. Menu 5 sets the odometer to the last
    // used reading or to the first reading that can follow the last refuelling.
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
        // One more than the last refuelling's reading: with the last refuelling at 12345, the
        // field gets 12346.
        m_ui->ledTachometr->setText(QString::number(CurrentVehicleStatus().lastRefuelOdometer + 1));
    });
    // Menu 6 starts empty and is refilled from the remembered notes each time it opens, in
    // PopupMenu6Popup.
    PopupMenu6 = new QMenu(this);
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));

    // The number fields: each takes what its column holds (typing digits, and a decimal separator
    // where decimals go), and their caption goes back to normal on every change.
    const struct {
        // The field that takes the rule and whose caption is unmarked on change.
        QLineEdit* edit;
        // What the field accepts, given to HoldNumber.
        NumberRule rule;
        bool price; // one of the triangle's three
    } numbers[] = {{m_ui->ledTachometr, NumberRule::whole(), false},
                   {m_ui->ledCena, NumberRule::decimal(7, 2), true},
                   {m_ui->ledLitru, NumberRule::decimal(5, 2), true},
                   {m_ui->ledCenaZaLitr, NumberRule::decimal(5, 3), true},
                   {m_ui->ledKurz, NumberRule::decimal(12, 6), false},
                   {m_ui->ledBody, NumberRule::whole(), false}};
    // Each row gets its input rule and one textChanged handler.
    for (const auto& n : numbers) {
        HoldNumber(n.edit, n.rule);
        // The lambda copies the row because the array ends with the constructor. Any typed change
        // to a price clears m_pricesComputed, so leaving that field computes the triangle again.
        connect(n.edit, &QLineEdit::textChanged, this, [this, n] {
            SetBold(captionOf(n.edit), false);
            if (n.price)
                m_pricesComputed = false;
        });
    }
    // The points depend on the volume, the date, the station and the fuel, so a change to any of
    // them recomputes the points.
    connect(m_ui->ledLitru, &QLineEdit::textChanged, this, &TfmTankovani::PrepocitatBody);
    // A new date also unmarks the date caption, which captionOf maps to Label1.
    connect(m_ui->dtpDatum, &QDateEdit::dateChanged, this, [this] {
        SetBold(m_ui->Label1, false);
        PrepocitatBody();
    });
    connect(m_ui->cboPumpa, &QComboBox::currentTextChanged, this, &TfmTankovani::PrepocitatBody);
    connect(m_ui->cboTypPHM, &QComboBox::currentTextChanged, this, &TfmTankovani::PrepocitatBody);
    // The rate can be edited only while the foreign-currency box is checked. FormShow and
    // FormClose set the same state directly.
    connect(m_ui->cbCiziMena, &QCheckBox::toggled, m_ui->ledKurz, &QWidget::setEnabled);

    // Show and Export open what is stored with the refuelling being edited; a new record has
    // nothing stored and several records at once have no one id.
    SetUpDocumentSlots(slotControls(), {this, &m_documentChanges, Documents::DocumentTable::Refuellings,
                                        [this] { return mode() == Mode::Edit ? m_editedId : 0; }});

    connect(m_ui->btNapoveda, &QPushButton::clicked, this, &TfmTankovani::btNapovedaClick);
    connect(m_ui->BitBtn1, &QToolButton::clicked, this, &TfmTankovani::BitBtn1Click);
    connect(m_ui->BitBtn2, &QToolButton::clicked, this, &TfmTankovani::BitBtn2Click);

    // The window sees keys, focus changes and clicks on its links before its controls: Save and
    // Cancel keep their own captions and pictures (translate).
    setUpOkCancel(
        m_ui->btUlozit, m_ui->btZrusit, [this] { btUlozitClick(); },
        AnswerKeyPress(this, Qt::Key_F1, [this] { btNapovedaClick(); }));
    // Leaving a field and a click on a caption, wherever they happen in the window.
    PreviewKeys(this, this);
    keepDesignedSize();
    // A save may store large documents.
    saveAsLongWork(ReadAsAWriteWould);
}

TfmTankovani::~TfmTankovani() = default;

// The mode is read back from the caption that the prepare calls set. The comparison is with the
// current translations, and any other caption, the edit caption included, counts as Edit.
TfmTankovani::Mode TfmTankovani::mode() const
{
    const QString caption = windowTitle();
    if (caption == Preloz("Dialogs", "RefuelingNewRecord"))
        return Mode::New;
    if (caption == Preloz("Dialogs", "RefuelingMultipleEditing"))
        return Mode::Multiple;
    return Mode::Edit;
}

// Either write may be empty. saveAndClose then skips the store step but still accepts the dialog,
// and for one record it still remembers the entry.
void TfmTankovani::setWrites(EntryWrite entry, ChangeWrite change)
{
    m_writeEntry = std::move(entry);
    m_writeChange = std::move(change);
}

// Given a no-change text, the fill makes it entry 0 of each list, which bulkChange reads as
// leaving that column as each row has it. Without one, the lists hold only the given items.
void TfmTankovani::fillLists(const Lists& lists, const QString& noChange)
{
    const auto fill = [&noChange](QComboBox* combo, const QStringList& items) {
        combo->clear();
        if (!noChange.isEmpty())
            combo->addItem(noChange);
        combo->addItems(items);
    };
    fill(m_ui->cboPlatba, lists.payments);
    fill(m_ui->cboTypPHM, lists.fuels);
    fill(m_ui->cboPumpa, lists.stations);
    // Several refuellings at once leave the programmes as they were: they take no points.
    if (noChange.isEmpty()) {
        m_ui->cboBodyNazev->clear();
        m_ui->cboBodyNazev->addItems(lists.programmes);
    }
}

// The given payment, fuel and station are selected only where the lists hold them exactly.
// Otherwise the selection stays where filling left it, and FormShow falls back to the first entry.
void TfmTankovani::prepareNew(const Lists& lists, const QString& payment, const QString& fuel,
                              const QString& station)
{
    setWindowTitle(Preloz("Dialogs", "RefuelingNewRecord"));
    m_ui->cbRezerva->setChecked(Settings::StandardDoRezervy.read());
    m_ui->cbPlna->setChecked(Settings::StandardDoPlne.read());
    fillLists(lists);
    selectText(m_ui->cboPlatba, payment);
    selectText(m_ui->cboTypPHM, fuel);
    selectText(m_ui->cboPumpa, station);
    // An empty PickedId is no driver, the same state BitBtn2Click sets when it clears a driver.
    m_driverId = PickedId();
    // Points can be typed only for a new record. prepareEdit clears and disables the field, and
    // PrepocitatBody reads that state.
    m_ui->ledBody->setEnabled(true);
}

// Fills every field from the stored record and keeps its id. FormShow's Edit branch leaves these
// values alone when the window shows.
void TfmTankovani::prepareEdit(int id, const Lists& lists, const Record& stored)
{
    setWindowTitle(Preloz("Dialogs", "RefuelingEditRecord"));
    // Fidelity points come only with a new refuelling.
    m_ui->ledBody->clear();
    m_ui->ledBody->setEnabled(false);
    fillLists(lists);
    m_ui->dtpDatum->setDate(stored.date);
    m_ui->ledTachometr->setText(QString::number(stored.odometer));
    m_ui->ledCena->setText(FormatGeneral(stored.totalPrice));
    // In the shown unit, as the price triangle works on them.
    showStoredFigures(stored.volume, stored.pricePerVolume);
    m_ui->moPoznamky->setText(stored.note);
    m_ui->cbPlna->setChecked(stored.full);
    m_ui->cbRezerva->setChecked(false);
    ShowDocumentSlots(slotControls(), stored.documents);
    // Each list first goes to its first entry, so a stored name missing from the list doesn't keep
    // the previous record's choice. An empty list selects nothing.
    for (const auto& [combo, text] :
         {std::pair{m_ui->cboPlatba, stored.payment}, std::pair{m_ui->cboTypPHM, stored.fuel},
          std::pair{m_ui->cboPumpa, stored.station}}) {
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        selectText(combo, text);
    }
    m_ui->cboTypSpotreby->clear();
    m_ui->cboTypSpotreby->addItems(kindsOfDriving());
    // The stored index picks the kind of driving. An index outside the four entries leaves no
    // selection, which record() saves as 3.
    m_ui->cboTypSpotreby->setCurrentIndex(stored.kindOfDriving);
    // A refuelling without a driver starts at no change, which Save turns into no driver.
    m_driverId = stored.driverId > 0 ? PickedId::of(stored.driverId) : PickedId::unchanged();
    m_ui->ledRidic->setText(stored.driverName);
    // m_editedId is read only in Edit mode: by the document slots' id provider and by the
    // neighbour check.
    m_editedId = id;
}

// FormShow completes this mode by disabling the single-record fields and setting the driver to no
// change. Here index 0 of every list is the no-change entry.
void TfmTankovani::prepareMultiple(const Lists& lists)
{
    setWindowTitle(Preloz("Dialogs", "RefuelingMultipleEditing"));
    m_ui->ledBody->clear();
    const QString noChange = NoChangeText();
    fillLists(lists, noChange);
    m_ui->cboTypSpotreby->clear();
    m_ui->cboTypSpotreby->addItem(noChange);
    m_ui->cboTypSpotreby->addItems(kindsOfDriving());
    for (QComboBox* combo : {m_ui->cboPlatba, m_ui->cboTypPHM, m_ui->cboPumpa, m_ui->cboTypSpotreby})
        combo->setCurrentIndex(0);
}

// Only a show the program asks for runs FormShow. A spontaneous show, one the window system sends,
// keeps what has been typed.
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
    // The unit comes from the settings each time, so for a unit text of l this reads as the price
    // text followed by /l.
    const QString perUnit = Preloz("Dialogs", "dlgRefPrice") + QLatin1Char('/') + unit;
    m_ui->lblLitru->setText(volume + QStringLiteral(" (") + unit + QStringLiteral("):"));
    m_ui->lblCenaZaLitr->setText(perUnit + QLatin1Char(':'));
    m_ui->Label1->setText(Preloz("Dialogs", "dlgRefDate") + QLatin1Char(':'));
    m_ui->lblTachometr->setText(Preloz("Dialogs", "dlgRefOdometer") + QLatin1Char(':'));
    m_ui->lblCena->setText(total + QLatin1Char(':'));
    // The date and odometer menus have no header or separator, so their two options are actions 0
    // and 1.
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
        // Option 2 keeps the first value with the second, and option 3 the first with the third.
        // In the total's menu, for example, "total, volume" computes the price per unit, as the
        // constructor connects it.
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
    m_ui->BitBtn2->setToolTip(Preloz("Hints", "ClearDriver"));
    m_ui->btNapoveda->setIcon(AppIcon(54));
    TranslateDocumentSlots(slotControls());
}

// Runs on every program-initiated show. It refreshes the texts, the currency symbol and the last
// used rate, unmarks the checked captions, and then sets the fields for the mode.
void TfmTankovani::FormShow()
{
    translate();
    m_ui->Label6->setText(Settings::CurrencySymbol(settings()));
    // The rate field shows the last used rate but stays disabled until the foreign-currency box is
    // checked.
    m_ui->ledKurz->setText(FormatGeneral(Settings::NaposledyKurz.read()));
    m_ui->cbCiziMena->setChecked(false);
    m_ui->ledKurz->setEnabled(false);
    for (QWidget* caption : {static_cast<QWidget*>(m_ui->Label1), static_cast<QWidget*>(m_ui->lblTachometr),
                             static_cast<QWidget*>(m_ui->lblCena), static_cast<QWidget*>(m_ui->lblLitru),
                             static_cast<QWidget*>(m_ui->lblCenaZaLitr)})
        SetBold(caption, false);
    // Tristate goes off on every show and back on only in multiple mode, so a single record never
    // shows a partial check.
    m_ui->cbRezerva->setTristate(false);
    m_ui->cbPlna->setTristate(false);
    // Document changes left from an earlier showing are dropped before anything reads them.
    m_documentChanges.clear();
    // An edit keeps the stored figures its command showed.
    if (mode() != Mode::Edit) {
        m_computedVolume = {};
        m_computedPricePerVolume = {};
    }

    const QStringList kinds = kindsOfDriving();
    switch (mode()) {
    case Mode::New:
        m_ui->dtpDatum->setDate(Today());
        for (QLineEdit* edit :
             {m_ui->ledTachometr, m_ui->ledCena, m_ui->ledLitru, m_ui->ledCenaZaLitr, m_ui->ledBody,
              m_ui->ledRidic, m_ui->ledPopisDokumentu1, m_ui->ledPopisDokumentu2, m_ui->ledPopisDokumentu3,
              m_ui->edDokument1, m_ui->edDokument2, m_ui->edDokument3, m_ui->moPoznamky})
            edit->clear();
        // A list that was left with no selection goes to its first entry.
        for (QComboBox* combo : {m_ui->cboTypPHM, m_ui->cboPlatba, m_ui->cboPumpa})
            if (combo->currentIndex() < 0 && combo->count() > 0)
                combo->setCurrentIndex(0);
        m_ui->cboTypSpotreby->clear();
        m_ui->cboTypSpotreby->addItems(kinds);
        // The combined kind is the default for a new record, the same index record() uses when
        // nothing is selected.
        m_ui->cboTypSpotreby->setCurrentIndex(3);
        // A new record is typed from its date on, whichever field the last one ended in.
        m_ui->dtpDatum->setFocus();
        break;
    case Mode::Multiple: {
        for (QLineEdit* edit :
             {m_ui->ledTachometr, m_ui->ledCena, m_ui->ledLitru, m_ui->ledCenaZaLitr, m_ui->ledKurz,
              m_ui->ledBody, m_ui->ledPopisDokumentu1, m_ui->ledPopisDokumentu2, m_ui->ledPopisDokumentu3})
            edit->clear();
        // The note and the driver show the no-change text. bulkChange reads that note text, and
        // the driver's unchanged state, as leaving each row's value.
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
        ShowBlank(m_ui->dtpDatum, true); // each row keeps its own date
        // The check boxes start partially checked, which bulkChange reads as no change. A click
        // sets them checked or unchecked for every row.
        for (QCheckBox* box : {m_ui->cbRezerva, m_ui->cbPlna}) {
            box->setEnabled(true);
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        }
        EnableDocumentSlotButtons(slotControls(), false);
        break;
    }
    // The fields were filled by prepareEdit before the show.
    case Mode::Edit:
        break;
    }
    fitToTexts();
}

void TfmTankovani::done(int result)
{
    // isVisible is read before QDialog::done hides the window. FormClose therefore runs only when
    // the window was open, once per showing.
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
    ShowBlank(m_ui->dtpDatum, false);
    // The rate's enabled state follows the foreign-currency box again, as it does during editing.
    m_ui->ledKurz->setEnabled(m_ui->cbCiziMena->isChecked());
    // The document slot buttons disabled in multiple mode are enabled again.
    EnableDocumentSlotButtons(slotControls(), true);
}

DocumentSlotControlSet TfmTankovani::slotControls() const
{
    // Three document slots, each grouping its path field, its description field and its four
    // buttons, in the order the document-slot helpers take them.
    return {{{m_ui->edDokument1, m_ui->ledPopisDokumentu1, m_ui->btVybrat1, m_ui->btSmazat1,
              m_ui->btZobrazit1, m_ui->btUlozit1},
             {m_ui->edDokument2, m_ui->ledPopisDokumentu2, m_ui->btVybrat2, m_ui->btSmazat2,
              m_ui->btZobrazit2, m_ui->btUlozit2},
             {m_ui->edDokument3, m_ui->ledPopisDokumentu3, m_ui->btVybrat3, m_ui->btSmazat3,
              m_ui->btZobrazit3, m_ui->btUlozit3}}};
}

void TfmTankovani::compute(Computation computation)
{
    // ComputePrices works on the three texts as typed, on the foreign-currency state and rate, and
    // on the price decimals. The fields take its texts even when it reported messages.
    const ComputedPrices out = ComputePrices(
        computation, {m_ui->ledCena->text(), m_ui->ledLitru->text(), m_ui->ledCenaZaLitr->text()},
        {m_ui->cbCiziMena->isChecked(), m_ui->ledKurz->text()}, priceDecimals());
    for (const LangKey& message : out.messages)
        ShowError(Preloz(message));
    m_ui->ledCena->setText(out.texts.total);
    m_ui->ledLitru->setText(out.texts.volume);
    m_ui->ledCenaZaLitr->setText(out.texts.pricePerVolume);
    // Each exact value is kept together with the text shown for it. A save uses the unrounded
    // figure only while the field still shows that same text.
    if (out.exactVolume)
        m_computedVolume = {m_ui->ledLitru->text(), out.exactVolume};
    if (out.exactPricePerVolume)
        m_computedPricePerVolume = {m_ui->ledCenaZaLitr->text(), out.exactPricePerVolume};
    // A price typed in the foreign currency is converted once.
    m_ui->cbCiziMena->setChecked(false);
    // This is set last, after the setText calls above have cleared it through the textChanged
    // handlers. Leaving a price field right after a computation therefore doesn't compute again.
    m_pricesComputed = true;
}

std::optional<double> TfmTankovani::exactVolume() const
{
    // Any edit after the computation makes the texts differ and drops the exact value. For
    // example, 41.6666 shown as 41.67 stays exact until the user types 41.7.
    return m_ui->ledLitru->text() == m_computedVolume.text ? m_computedVolume.exact : std::nullopt;
}

std::optional<double> TfmTankovani::exactPricePerVolume() const
{
    return m_ui->ledCenaZaLitr->text() == m_computedPricePerVolume.text ? m_computedPricePerVolume.exact
                                                                        : std::nullopt;
}

// Shows the stored litres and price in the shown unit and keeps them as computed values. Saving an
// unchanged edit then uses the converted stored figures, not the rounded texts.
void TfmTankovani::showStoredFigures(double litres, double pricePerLitre)
{
    m_ui->ledLitru->setText(FormatVolume(litres));
    m_ui->ledCenaZaLitr->setText(FormatGeneral(ShownPricePerVolume(pricePerLitre, priceDecimals())));
    m_computedVolume = {m_ui->ledLitru->text(), ConvertVolume(litres)};
    m_computedPricePerVolume = {m_ui->ledCenaZaLitr->text(), ConvertPricePerVolume(pricePerLitre)};
}

void TfmTankovani::choose(Computation computation)
{
    // The volume and total feed the points, so the points are recomputed once the triangle has new
    // values.
    compute(computation);
    PrepocitatBody();
}

void TfmTankovani::leavePriceField(QLineEdit* edit)
{
    // After a computation, the triangle is left alone until one of its three fields changes.
    if (m_pricesComputed)
        return;
    // Depending on LeavingPriceField, the values are computed or the left field's own menu is
    // offered. Any other decision does nothing.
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
    // Leaving the rate settles, without asking, a case that would offer a choice. It keeps the
    // total and the price per unit and computes the volume.
    if (LeavingPriceField({m_ui->ledCena->text(), m_ui->ledLitru->text(), m_ui->ledCenaZaLitr->text()})
            .action == LeaveAction::OfferChoice)
        choose(Computation::Volume);
}

void TfmTankovani::popUpBelow(QMenu* menu, QWidget* widget)
{
    // The menu opens at the widget's bottom left corner, mapped to screen coordinates.
    menu->popup(widget->mapToGlobal(QPoint(0, widget->height())));
}

void TfmTankovani::PrepocitatBody()
{
    PointsInput in;
    // Only a setting of exactly 1 turns points on.
    in.usePoints = Settings::PouzivatBody.read() == 1;
    in.fieldEnabled = m_ui->ledBody->isEnabled();
    in.station = m_ui->cboPumpa->currentText();
    in.fuel = m_ui->cboTypPHM->currentText();
    in.volume = m_ui->ledLitru->text();
    in.total = m_ui->ledCena->text();
    in.date = m_ui->dtpDatum->date();
    in.current = m_ui->ledBody->text();
    // FidelityPoints gets every input as it stands, the current field text included. The field is
    // written only when the result differs.
    const QString points = Refuelling::FidelityPoints(in);
    if (points != in.current)
        m_ui->ledBody->setText(points);
}

void TfmTankovani::PopupMenu6Popup()
{
    // In multiple mode the menu also offers the no-change text, so the note can go back to leaving
    // each row's note.
    FillRememberedNotesMenu(PopupMenu6,
                            mode() == Mode::Multiple ? QStringList{NoChangeText()} : QStringList(),
                            [this](const QString& note) { m_ui->moPoznamky->setText(note); });
    QLabel* link = m_ui->lbPoznamky;
    // The menu opens just right of the notes link, 5 pixels past its width and 5 below its top.
    PopupMenu6->popup(link->mapToGlobal(QPoint(link->width() + 5, 5)));
}

void TfmTankovani::BitBtn1Click()
{
    // The driver chooser gets both the id to fill and the field that shows the name.
    ChooseDriverInto(&m_driverId, m_ui->ledRidic);
}

void TfmTankovani::BitBtn2Click()
{
    // A shown driver is cleared to no driver. In multiple mode, a click on the empty field brings
    // back no change, so the button cycles between the two states.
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
    OpenAddress(QUrl(WebAddresses::HelpTopicPage(WebLanguage(), QStringLiteral("pridat-zaznam"))));
}

// The caption that a failed check bolds, and that any change to the field unbolds again.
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
        // Leaving a price field runs the triangle, and leaving the rate settles it by computing
        // the volume.
        if (watched == m_ui->ledCena || watched == m_ui->ledLitru || watched == m_ui->ledCenaZaLitr)
            leavePriceField(static_cast<QLineEdit*>(widget));
        else if (watched == m_ui->ledKurz)
            ledKurzExit();
        break;
    case QEvent::MouseButtonRelease:
        // Disabled links ignore clicks, so in multiple mode the date and odometer menus stay
        // closed.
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
    // Every event is passed on: the filter only watches and never swallows anything.
    return QDialog::eventFilter(watched, event);
}

void TfmTankovani::btUlozitClick()
{
    // Nothing is saved unless every check passes.
    if (const std::optional<CheckedEntry> checked = runChecks())
        saveAndClose(*checked);
}

std::optional<CheckedEntry> TfmTankovani::runChecks()
{
    // A database error reports and keeps the window open: nothing unchecked is saved. The checks'
    // reads are part of the save the user asked for, so a failure of theirs is a failed save.
    const auto lookUpIds = [this] {
        // The ids go to m_entryIds for the write. A failed transaction makes lookUpIds return
        // false, which stops the save.
        return Acting::InTransaction(QStringLiteral("CantSaveData"), [this](Database& db) {
            m_entryIds = LookUpEntryIds(db, m_ui->cboTypPHM->currentText(), m_ui->cboPlatba->currentText(),
                                        m_ui->cboPumpa->currentText());
        });
    };
    const Mode current = mode();
    // Several rows skip the field and odometer checks because the window cannot change those
    // columns in that mode. Only the list ids are looked up, and an empty CheckedEntry passes.
    if (current == Mode::Multiple)
        return lookUpIds() ? std::optional(CheckedEntry{}) : std::nullopt;

    const VehicleStatus status = CurrentVehicleStatus();
    const std::variant<CheckedEntry, FieldFailure> entry = CheckEntry(
        {m_ui->dtpDatum->date(), m_ui->ledTachometr->text(), m_ui->ledCena->text(), m_ui->ledLitru->text(),
         m_ui->ledCenaZaLitr->text(), exactVolume(), exactPricePerVolume()},
        {Today(), status.tankVolume, Settings::OverovatNadrz.read()});
    if (const FieldFailure* failure = std::get_if<FieldFailure>(&entry)) {
        QWidget* fields[] = {m_ui->dtpDatum, m_ui->ledTachometr, m_ui->ledCena, m_ui->ledLitru,
                             m_ui->ledCenaZaLitr};
        // The failure names its field by position in this array, so the array's order must follow
        // the field numbering that CheckEntry uses.
        QWidget* field = fields[int(failure->field)];
        SetBold(captionOf(field), true);
        ShowError(failure->message.text());
        field->setFocus();
        return std::nullopt;
    }
    const CheckedEntry& checked = std::get<CheckedEntry>(entry);
    // Going over the tank only warns: the save goes on.
    if (checked.overTank)
        ShowWarning(Preloz("Dialogs", "dlgRefWrongRefuelingNote"));

    // Shift held skips the trip book and the neighbouring refuellings.
    const bool checkOdometer = !IsShiftDown();
    const int vehicleId = CurrentVehicleId();
    OdometerBounds bounds;
    if (checkOdometer) {
        if (!Acting::InTransaction(QStringLiteral("CantSaveData"), [&](Database& db) {
                bounds = TripBookBounds(db, vehicleId, checked.date, status.lastOdometerChangeDate);
            }))
            return std::nullopt;
        // A reading outside the trip book's bounds for the date stops the save.
        if (const std::optional<CheckMessage> outside = CheckTripBook(bounds, checked.odometer)) {
            ShowError(outside->text());
            return std::nullopt;
        }
    }
    if (!lookUpIds())
        return std::nullopt;
    // An empty points field is saved as 0.
    if (m_ui->ledBody->text().trimmed().isEmpty())
        m_ui->ledBody->setText(QStringLiteral("0"));
    // A single record whose driver was left at no change is saved with no driver.
    if (m_driverId.isUnchanged())
        m_driverId = PickedId();

    if (checkOdometer) {
        NeighbourInput in;
        in.vehicleId = vehicleId;
        // A new record has no id, so it is passed as 0.
        in.editedId = current == Mode::Edit ? m_editedId : 0;
        in.newRecord = current == Mode::New;
        in.date = checked.date;
        in.odometer = checked.odometer;
        in.lastOdometerChange = status.lastOdometerChangeDate;
        in.newOdometerReading = status.newOdometerReading;
        in.tripUpper = bounds.upper;
        in.today = Today();
        std::optional<CheckMessage> excluded;
        // The vehicle log holds every refuelling of its vehicle: no need to read them again.
        const VehicleLogState* log = vehicleLog();
        if (const VehicleLog* held = log ? log->heldLog(vehicleId) : nullptr) {
            excluded = CheckNeighbours(held->course, in);
        } else if (!Acting::InTransaction(QStringLiteral("CantSaveData"),
                                          [&](Database& db) { excluded = CheckNeighbours(db, in); })) {
            return std::nullopt;
        }
        if (excluded) {
            ShowError(excluded->text());
            return std::nullopt;
        }
    }
    return checked;
}

Record TfmTankovani::record(const CheckedEntry& checked) const
{
    Record r;
    r.vehicleId = CurrentVehicleId();
    r.date = checked.date;
    r.odometer = checked.odometer;
    r.totalPrice = checked.totalPrice;
    r.volume = checked.volume;
    r.pricePerVolume = checked.pricePerVolume;
    r.full = m_ui->cbPlna->isChecked();
    r.payment = m_ui->cboPlatba->currentText();
    r.fuel = m_ui->cboTypPHM->currentText();
    r.station = m_ui->cboPumpa->currentText();
    // With nothing selected, the kind is saved as 3, the combined kind.
    r.kindOfDriving = m_ui->cboTypSpotreby->currentIndex() < 0 ? 3 : m_ui->cboTypSpotreby->currentIndex();
    // No driver is saved as 0.
    r.driverId = m_driverId.idOrZero();
    r.note = m_ui->moPoznamky->text();
    r.documents = ReadDocumentSlots(slotControls(), m_documentChanges);
    return r;
}

BulkChange TfmTankovani::bulkChange() const
{
    // The first entry of each list leaves the column as each row has it.
    BulkChange change;
    if (m_ui->cboPlatba->currentIndex() > 0)
        change.payment = m_ui->cboPlatba->currentText();
    if (m_ui->cboTypPHM->currentIndex() > 0)
        change.fuel = m_ui->cboTypPHM->currentText();
    if (m_ui->cboPumpa->currentIndex() > 0)
        change.station = m_ui->cboPumpa->currentText();
    if (m_ui->cboTypSpotreby->currentIndex() > 0)
        change.kindOfDriving = m_ui->cboTypSpotreby->currentIndex() - 1;
    if (!m_driverId.isUnchanged())
        change.driverId = m_driverId.idOrZero();
    // The note is compared with the no-change text after trimming. Anything else, even an empty
    // note, replaces every row's note.
    if (m_ui->moPoznamky->text().trimmed() != NoChangeText())
        change.note = m_ui->moPoznamky->text();
    // A partial check leaves each row's full flag as it is.
    if (m_ui->cbPlna->checkState() != Qt::PartiallyChecked)
        change.full = m_ui->cbPlna->isChecked();
    return change;
}

void TfmTankovani::saveAndClose(const CheckedEntry& checked)
{
    // What the write takes is gathered here, on the window thread; the window stays open with
    // what the user typed when the write fails or is stopped.
    if (mode() == Mode::Multiple) {
        // Copies of the write and of the gathered change go into the store closure. An empty write
        // skips storing and just accepts.
        if (m_writeChange &&
            !tryStore([write = m_writeChange, change = bulkChange()](Database& db) { write(db, change); }))
            return;
        accept();
        return;
    }
    if (m_writeEntry) {
        // Points go only with a new record. Text that is not a whole number counts as 0 points.
        const Points points = mode() == Mode::New
                                  ? Points{m_ui->cboBodyNazev->currentText(),
                                           ReadTypedWholeNumber(m_ui->ledBody->text()).value_or(0)}
                                  : Points{};
        if (!tryStore([write = m_writeEntry, entry = record(checked), points](Database& db) {
                write(db, entry, points);
            }))
            return;
    }
    // Offered as the last used values from now on: only what was stored.
    const std::optional<double> rate = ReadTypedNumber(m_ui->ledKurz->text());
    // A failure to save the settings is reported but doesn't keep the window open.
    if (!RememberEntry(settings(), checked.date, checked.odometer, rate.value_or(0),
                       m_ui->moPoznamky->text()))
        NoteSettingsNotSaved(settings());
    accept();
}

TfmTankovani& RefuellingWindow()
{
    // Callers choose a mode with one of the prepare calls and set the writes with setWrites before
    // they show it.
    return ProgramWindow<TfmTankovani>();
}
