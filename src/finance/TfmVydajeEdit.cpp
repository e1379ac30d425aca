/*
 * The add and edit dialog of a ledger row, shaped by its LedgerKind: controls the kind lacks are
 * hidden once, at construction. NewLedgerEntry and EditLedgerEntry read the categories and the row
 * in one transaction, then call prepareNew or prepareEdit on the program's single dialog of that
 * ledger and run it modally. Both prepare functions set the title, which mode() later compares,
 * then translate the form, fill it and end with prepareShowing. OK runs readEntry, which checks
 * the fields and fills a LedgerEntry and a Recurrence, then save, which may ask about the series
 * and writes through trySave; only a full success closes the dialog.
 */
#include "finance/TfmVydajeEdit.h"

#include "finance/TfmPrijmyEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/Clock.h"
#include "core/FieldText.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowPlacement.h"
#include "refuelling/FidelityPoints.h"
#include "store/Database.h"
#include "ui_TfmVydajeEdit.h"

using Finance::Category;
using Finance::EntryProblem;
using Finance::LedgerEntry;
using Finance::Recurrence;
using Finance::SeriesScope;

namespace
{

// The repetition kinds in the order of Finance::Repeat.
const char* const kRepeatKeys[] = {"Daily", "Weekly", "Every14Days", "Monthly", "Yearly"};
// The index of "Monthly" in kRepeatKeys; new rows start with it, and so does prepareEdit, although
// the repetition controls stay disabled in Edit mode.
constexpr int kMonthly = 3;

// Zero shows as an empty field, so that readEntry reads it back as 0: a lifetime of 0 gives "",
// one of 12000 gives "12000".
QString editableNumber(int value)
{
    return value == 0 ? QString() : QString::number(value);
}

// The series question box: Esc and its close button answer neither button.
class SeriesQuestion : public TfmAnoNe
{
public:
    static constexpr int kCancelled = 2;
    using TfmAnoNe::TfmAnoNe;
    void reject() override { done(kCancelled); }
};

} // namespace

// Button texts replace the yes and no icons. Yes gives OnlyThis and No gives WholeSeries. Any
// other result, such as Esc's kCancelled, gives none, and save then returns without saving.
std::optional<SeriesScope> AskSeriesScope(const QString& questionKey)
{
    SeriesQuestion box(DialogOwner());
    box.setWindowTitle(Preloz("Dialogs", "ChooseNextAction"));
    box.lblDotaz->setText(Preloz("Dialogs", questionKey));
    box.btAno->setIcon(QIcon());
    box.btNe->setIcon(QIcon());
    box.btAno->setText(Preloz("Buttons", "OnlyThisRecord"));
    box.btNe->setText(Preloz("Other", "All_Vsechny"));
    switch (execModal(&box)) {
    case ResultYes:
        return SeriesScope::OnlyThis;
    case ResultNo:
        return SeriesScope::WholeSeries;
    default:
        return std::nullopt;
    }
}

// The form's widgets are copied to members, which the rest of this code uses.
TfmVydajeEdit::TfmVydajeEdit(QWidget* parent, const Finance::LedgerKind& kind)
    : EditDialog(parent), m_ui(std::make_unique<Ui::TfmVydajeEdit>()), m_kind(kind)
{
    m_ui->setupUi(this);
    setObjectName(kind.names.editor);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ledCena = m_ui->ledCena;
    dtpDatum = m_ui->dtpDatum;
    cboTyp = m_ui->cboTyp;
    moPopis = m_ui->moPopis;
    ledZivotnost = m_ui->ledZivotnost;
    cboZivotnost = m_ui->cboZivotnost;
    ledBody = m_ui->ledBody;
    cboBodyNazev = m_ui->cboBodyNazev;
    cbOpakovanyVydaj = m_ui->cbOpakovanyVydaj;
    Label4 = m_ui->Label4;
    cboTypOpakovani = m_ui->cboTypOpakovani;
    dtpOpakovatDo = m_ui->dtpOpakovatDo;
    edDokument1 = m_ui->edDokument1;
    ledPopisDokumentu1 = m_ui->ledPopisDokumentu1;
    btVybrat1 = m_ui->btVybrat1;
    btSmazat1 = m_ui->btSmazat1;
    btZobrazit1 = m_ui->btZobrazit1;
    btUlozit1 = m_ui->btUlozit1;
    btOk = m_ui->btOk;
    btStorno = m_ui->btStorno;

    UseProgramDateFormats(this);
    // Set only here: prepareNew does not reset it, so the until date carries over from one new row
    // to the next.
    dtpOpakovatDo->setDate(Today());
    cboBodyNazev->lineEdit()->setMaxLength(Finance::kProgrammeLength);

    HoldNumber(ledCena, Finance::AmountFieldRule());
    HoldNumber(ledZivotnost, NumberRule::whole());
    HoldNumber(ledBody, NumberRule::whole());
    connect(moPopis, &QPlainTextEdit::textChanged, this, &TfmVydajeEdit::limitDescription);
    // Ticking the repetition box re-runs updateEnabled, which enables the repetition type and
    // until date and disables the document controls.
    connect(cbOpakovanyVydaj, &QCheckBox::toggled, this, &TfmVydajeEdit::updateEnabled);

    if (kind.editorBusyNotice)
        saveAsLongWork();
    // Show and Save open what is stored with the expenditure being edited, never a newly chosen file.
    if (kind.hasDocument)
        SetUpDocumentSlot(slotControls(), 1,
                          {this, &m_documentChanges, Documents::DocumentTable::Expenditures,
                           [this] { return mode() == Mode::Edit ? m_editedId : 0; }});
    hideAbsentControls();

    setUpOkCancel(btOk, btStorno, [this] { btOkClick(); });
    // A click on the repetition's caption ticks its box.
    Label4->installEventFilter(this);
}

TfmVydajeEdit::~TfmVydajeEdit() = default;

// Runs once, from the constructor, because the kind never changes; adjustSize then shrinks the
// dialog to the controls left visible.
void TfmVydajeEdit::hideAbsentControls()
{
    const auto hide = [](bool absent, std::initializer_list<QWidget*> widgets) {
        if (absent)
            for (QWidget* w : widgets)
                w->hide();
    };
    hide(!m_kind.hasLifetime, {m_ui->Label7, ledZivotnost, cboZivotnost});
    hide(!m_kind.hasPoints, {m_ui->Label8, ledBody, cboBodyNazev});
    hide(!m_kind.hasSeries, {cbOpakovanyVydaj, Label4, cboTypOpakovani, m_ui->Label5, dtpOpakovatDo});
    hide(!m_kind.hasDocument, {m_ui->Label9, edDokument1, btVybrat1, btSmazat1, btZobrazit1, btUlozit1,
                               m_ui->Label10, ledPopisDokumentu1});
    adjustSize();
}

// Derived from the title that prepareNew or prepareEdit sets, so it has meaning only after one of
// them has run.
TfmVydajeEdit::Mode TfmVydajeEdit::mode() const
{
    return windowTitle() == Preloz(m_kind.editTitleKey) ? Mode::Edit : Mode::New;
}

DocumentSlotControls TfmVydajeEdit::slotControls() const
{
    return {edDokument1, ledPopisDokumentu1, btVybrat1, btSmazat1, btZobrazit1, btUlozit1};
}

// Runs at each preparation. Both combos are rebuilt but keep their index. At the first run the
// index is -1, which gives lifetime unit 0 (km) and repetition kMonthly.
void TfmVydajeEdit::translate()
{
    const QString keys = m_kind.editorKeys;
    m_ui->Label6->setText(Preloz("Dialogs", keys + QStringLiteral("Amount")));
    m_ui->Label1->setText(Preloz("Dialogs", keys + QStringLiteral("Date")));
    m_ui->Label2->setText(Preloz(m_kind.editorCategoryKey));
    m_ui->Label3->setText(Preloz("Dialogs", keys + QStringLiteral("Description")));
    m_ui->Label7->setText(Preloz("Dialogs", "dlgEELifetime"));
    m_ui->Label8->setText(Preloz("Dialogs", "dlgEEFidelityPts"));
    // The leading space separates the caption from its check box.
    Label4->setText(QLatin1Char(' ') + Preloz("Dialogs", "dlgEERecurrentExpenditure"));
    m_ui->Label5->setText(QLatin1Char(' ') + Preloz("Dialogs", "dlgEERecurrentUntil"));
    m_ui->Label9->setText(Preloz("Dialogs", "dlgVMAttachedDocuments"));
    m_ui->Label10->setText(Preloz("Dialogs", "dlgVMDescription"));
    translateOkCancel();
    if (m_kind.hasDocument)
        TranslateDocumentSlot(slotControls());

    // The lifetime's unit is stored by its index: 0 km, 1 months, 2 mi.
    const int unit = cboZivotnost->currentIndex();
    cboZivotnost->clear();
    cboZivotnost->addItems({QStringLiteral("km"), Preloz("Other", "months"), QStringLiteral("mi")});
    cboZivotnost->setCurrentIndex(qMax(0, unit));
    FitComboToItems(cboZivotnost);
    const int repeat = cboTypOpakovani->currentIndex();
    cboTypOpakovani->clear();
    for (const char* key : kRepeatKeys)
        cboTypOpakovani->addItem(Preloz("Other", key));
    cboTypOpakovani->setCurrentIndex(repeat >= 0 ? repeat : kMonthly);
    FitComboToItems(cboTypOpakovani);
}

void TfmVydajeEdit::fillCategories(const QList<Category>& categories)
{
    // Names may repeat: every item carries its id.
    cboTyp->clear();
    for (const Category& category : categories)
        cboTyp->addItem(category.name, category.id);
    // With an empty list no category is selected; NewLedgerEntry refuses to open the dialog in
    // that case.
    cboTyp->setCurrentIndex(categories.isEmpty() ? -1 : 0);
    FitComboToItems(cboTyp);
}

void TfmVydajeEdit::selectCategory(int id)
{
    // An id that is not in the list gives -1 from findData, so no category is selected.
    cboTyp->setCurrentIndex(cboTyp->findData(id));
}

// Cuts the text to kDescriptionLength and puts the cursor at the end. The signal blocker stops
// setPlainText from emitting textChanged and calling this again.
void TfmVydajeEdit::limitDescription()
{
    const QString text = moPopis->toPlainText();
    if (text.size() <= Finance::kDescriptionLength)
        return;
    QSignalBlocker blocker(moPopis);
    moPopis->setPlainText(text.left(Finance::kDescriptionLength));
    moPopis->moveCursor(QTextCursor::End);
}

// Repetition and fidelity points can be edited only on new rows. For example, a New row with the
// box ticked enables the type and until date and disables every document control, while Edit mode
// disables all repetition controls.
void TfmVydajeEdit::updateEnabled()
{
    const bool isNew = mode() == Mode::New;
    for (QWidget* w : std::initializer_list<QWidget*>{cbOpakovanyVydaj, Label4, ledBody, cboBodyNazev})
        w->setEnabled(isNew);
    const bool series = isNew && cbOpakovanyVydaj->isChecked();
    cboTypOpakovani->setEnabled(series);
    dtpOpakovatDo->setEnabled(series);
    m_ui->Label5->setEnabled(series);
    // A series stores no document.
    for (QWidget* w : std::initializer_list<QWidget*>{edDokument1, ledPopisDokumentu1, btVybrat1, btSmazat1,
                                                      btZobrazit1, btUlozit1})
        w->setEnabled(!series);
}

// The shared last step of both prepare functions. The points programme names are offered only for
// kinds with points, and the record of document changes is cleared so that only changes made in
// this showing count.
void TfmVydajeEdit::prepareShowing()
{
    cboBodyNazev->clear();
    if (m_kind.hasPoints)
        cboBodyNazev->addItems(FidelityPoints::NamesToOffer(Database::main()));
    cboBodyNazev->setCurrentIndex(-1);
    cboBodyNazev->setEditText(QString());
    updateEnabled();
    if (m_kind.hasDocument)
        m_documentChanges.clear();
    ledCena->setFocus();
}

void TfmVydajeEdit::prepareNew(int vehicleId, const QList<Category>& categories,
                               const Finance::NewEntryStart& start)
{
    m_vehicleId = vehicleId;
    setWindowTitle(Preloz(m_kind.newTitleKey));
    translate();
    for (QLineEdit* edit : {ledCena, ledZivotnost, ledBody, edDokument1, ledPopisDokumentu1})
        edit->clear();
    moPopis->clear();
    cboZivotnost->setCurrentIndex(0);
    m_editedId = 0;
    // No series means that save will not ask for a scope.
    m_series.reset();
    fillCategories(categories);
    dtpDatum->setDate(Today());
    cboTypOpakovani->setCurrentIndex(kMonthly);
    cbOpakovanyVydaj->setChecked(false);
    // dtpOpakovatDo keeps the date it last had.

    if (start.copied) {
        const LedgerEntry& e = *start.copied;
        ledCena->setText(Finance::EditableAmount(e.amount));
        ledZivotnost->setText(editableNumber(e.lifetime));
        cboZivotnost->setCurrentIndex(e.lifetimeUnit);
        moPopis->setPlainText(e.description);
        if (e.categoryId > 0)
            selectCategory(e.categoryId);
    } else if (start.categoryId > 0) {
        selectCategory(start.categoryId);
    }
    // Falls back to the first category when neither the copy nor the start chose one that exists.
    if (cboTyp->currentIndex() < 0 && cboTyp->count() > 0)
        cboTyp->setCurrentIndex(0);
    prepareShowing();
}

void TfmVydajeEdit::prepareEdit(int id, const QList<Category>& categories, const Finance::StoredEntry& stored)
{
    setWindowTitle(Preloz(m_kind.editTitleKey));
    translate();
    ledBody->clear();
    cboTypOpakovani->setCurrentIndex(kMonthly);
    cbOpakovanyVydaj->setChecked(false);

    const LedgerEntry& e = stored.entry;
    // A change moves the row to the current vehicle.
    const int current = CurrentVehicleId();
    // The row's vehicle is kept only when there is no current vehicle. For example, current 5 and
    // stored 3 give 5, while current 0 and stored 3 give 3.
    m_vehicleId = current > 0 ? current : e.vehicleId;
    fillCategories(categories);
    // A deleted category leaves none chosen: OK then asks for one.
    selectCategory(e.categoryId);
    ledCena->setText(Finance::EditableAmount(e.amount));
    dtpDatum->setDate(e.date);
    ledZivotnost->setText(editableNumber(e.lifetime));
    cboZivotnost->setCurrentIndex(e.lifetimeUnit);
    moPopis->setPlainText(e.description);
    edDokument1->setText(e.document.name);
    ledPopisDokumentu1->setText(e.document.description);
    m_editedId = id;
    // A stored series makes save ask whether to change only this row or the whole series.
    m_series = stored.series;
    prepareShowing();
}

bool TfmVydajeEdit::readEntry(LedgerEntry& entry, Recurrence& recurrence)
{
    entry.vehicleId = m_vehicleId;
    entry.date = dtpDatum->date();
    // A recurrence is read only for new rows, and only when the box is ticked. The until date must
    // be later than the row's date, so an equal date is refused.
    if (m_kind.hasSeries && mode() == Mode::New && cbOpakovanyVydaj->isChecked()) {
        recurrence.on = true;
        recurrence.repeat = Finance::Repeat(cboTypOpakovani->currentIndex());
        recurrence.until = dtpOpakovatDo->date();
        if (!(entry.date < recurrence.until)) {
            ShowError(Finance::EntryProblemMessage(EntryProblem::BadUntilDate));
            dtpOpakovatDo->setFocus();
            return false;
        }
    }
    const Finance::EntryAmount amount = Finance::ReadEntryAmount(ledCena->text());
    if (amount.problem != EntryProblem::None) {
        // An empty amount only moves the focus to the field; other amount problems also show a
        // message naming the typed text.
        if (amount.problem != EntryProblem::AmountMissing)
            ShowError(Finance::AmountProblemMessage(amount.problem, ledCena->text()));
        ledCena->setFocus();
        return false;
    }
    entry.amount = amount.cents;
    // 0 when no category is chosen. save puts the focus on the category combo when the store
    // reports CategoryMissing.
    entry.categoryId = cboTyp->currentIndex() >= 0 ? cboTyp->currentData().toInt() : 0;
    entry.description = moPopis->toPlainText();
    entry.lifetime = ReadTypedWholeNumber(ledZivotnost->text(), TypedSign::Refused).value_or(0); // empty is 0
    entry.lifetimeUnit = qMax(0, cboZivotnost->currentIndex());
    // Points and programme are read only for new rows; an edited row's entry keeps their default
    // values.
    if (mode() == Mode::New) {
        entry.points = ReadTypedWholeNumber(ledBody->text(), TypedSign::Refused).value_or(0); // empty is 0
        entry.programme = cboBodyNazev->currentText();
    }
    // A series carries no document. changed(1) tells the store whether the first document slot was
    // changed in this showing.
    if (m_kind.hasDocument && !recurrence.on)
        entry.document = {edDokument1->text(), ledPopisDokumentu1->text(), m_documentChanges.changed(1)};
    return true;
}

bool TfmVydajeEdit::save(const LedgerEntry& entry, const Recurrence& recurrence)
{
    // The default scope, used for new rows, for kinds without series and for edited rows that
    // belong to no series.
    std::optional<SeriesScope> scope = SeriesScope::OnlyThis;
    const bool isNew = mode() == Mode::New;
    if (m_kind.hasSeries && !isNew && m_series)
        scope = AskSeriesScope(QStringLiteral("dlgEERecurrentEditAllQuestion"));
    if (!scope)
        return false; // cancelled: nothing saved, the dialog stays open
    Finance::SaveResult result;
    // trySave runs the write and returns false when it fails, leaving the dialog open.
    if (!trySave([&] {
            Database& db = Database::main();
            result = isNew ? Finance::InsertEntry(db, m_kind, entry, recurrence)
                           : Finance::UpdateEntry(db, m_kind, m_editedId, entry, *scope);
        }))
        return false;
    // A problem reported by the store is shown and keeps the dialog open; only a missing category
    // moves the focus.
    if (result.problem != EntryProblem::None) {
        ShowError(Finance::EntryProblemMessage(result.problem));
        if (result.problem == EntryProblem::CategoryMissing)
            cboTyp->setFocus();
        return false;
    }
    return true;
}

void TfmVydajeEdit::btOkClick()
{
    LedgerEntry entry;
    Recurrence recurrence;
    if (!readEntry(entry, recurrence))
        return;
    // The dialog closes only when both reading and saving succeed; otherwise it stays open with
    // the focus placed by the failing step.
    if (save(entry, recurrence))
        accept();
}

void TfmVydajeEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring from
    // minimised; only the program's own showing re-centres the dialog.
    if (!event->spontaneous())
        CenterOnScreen(this);
}

bool TfmVydajeEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A click toggles the box only while it is enabled, that is, in New mode; the release is
    // consumed so the label does nothing else with it.
    if (event->type() == QEvent::MouseButtonRelease && watched == Label4 && cbOpakovanyVydaj->isEnabled()) {
        cbOpakovanyVydaj->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace
{

// The program's edit dialog of the ledger.
TfmVydajeEdit& editorOf(const Finance::LedgerKind& kind)
{
    // Incomes use TfmPrijmyEdit, returned here through its TfmVydajeEdit base, so both ledgers are
    // prepared and run the same way.
    if (kind.isExpenditures())
        return ProgramWindow<TfmVydajeEdit>();
    return ProgramWindow<TfmPrijmyEdit>();
}

} // namespace

// Without a current vehicle this returns false and shows no message. The start row is read only
// when categories exist, inside the same transaction as the categories.
bool NewLedgerEntry(const Finance::LedgerKind& kind, const NewEntrySource& source)
{
    const int vehicleId = CurrentVehicleId();
    if (vehicleId <= 0)
        return false;
    QList<Category> categories;
    Finance::NewEntryStart start;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            categories = Finance::ReadCategories(db, kind);
            if (!categories.isEmpty())
                start = Finance::ReadNewEntryStart(db, kind, source.entryId, source.categoryId);
        }))
        return false;
    if (categories.isEmpty()) {
        // The warning names the button that manages categories, so the user knows where to add
        // one.
        ShowWarning(FillPlaceholders(Preloz(kind.noCategoryKey), {Preloz("Buttons", "ManageCtg")}));
        return false;
    }
    TfmVydajeEdit& dialog = editorOf(kind);
    dialog.prepareNew(vehicleId, categories, start);
    // True only when OK has saved the row.
    return execModal(&dialog) == QDialog::Accepted;
}

bool EditLedgerEntry(const Finance::LedgerKind& kind, int id)
{
    QList<Category> categories;
    std::optional<Finance::StoredEntry> stored;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            categories = Finance::ReadCategories(db, kind);
            stored = Finance::ReadEntry(db, kind, id);
        }))
        return false;
    if (!stored) { // deleted meanwhile
        ShowError(Preloz("Dialogs", "CantObtainData"));
        return false;
    }
    TfmVydajeEdit& dialog = editorOf(kind);
    dialog.prepareEdit(id, categories, *stored);
    return execModal(&dialog) == QDialog::Accepted;
}

// Shortcuts that fix the ledger kind for NewLedgerEntry.
bool NewExpenditure(const NewEntrySource& source)
{
    return NewLedgerEntry(Finance::ExpenditureKind(), source);
}

bool NewIncome(const NewEntrySource& source)
{
    return NewLedgerEntry(Finance::IncomeKind(), source);
}
