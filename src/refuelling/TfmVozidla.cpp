/*
 * Implements the vehicle window: a list of stored vehicles beside the fields of one vehicle. Edit
 * loads the selected vehicle into the fields and keeps its id in m_idupr, and Save stores the
 * fields under that id. Save first lets Vehicles::Prepare check the fields and fill their
 * defaults, then stores through tryStore, empties the fields and reloads the list with the same
 * vehicle selected. The list is m_items, which is sorted in memory by lvVozidlaCompare once a
 * header click has set m_sortChosen, so later reloads keep that order. A failed check makes a
 * field's caption bold until its text changes, and closing the window resets m_idupr and has the
 * main window reload its vehicles and its list.
 */
#include "refuelling/TfmVozidla.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>

#include "core/DisplayUnits.h"
#include "core/FieldText.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/DateFields.h"
#include "gui/DocumentSlotControls.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/SortableList.h"
#include "store/Database.h"
#include "ui_TfmVozidla.h"

using Vehicles::Field;
using Vehicles::Fields;

namespace
{

// Widths of the name, plate and model year columns, set at construction and again whenever
// AktualizujSeznam is asked for fresh widths.
constexpr int kColumnWidths[] = {250, 150, 150};

} // namespace

TfmVozidla::TfmVozidla(QWidget* parent) : EditDialog(parent), m_ui(std::make_unique<Ui::TfmVozidla>())
{
    m_ui->setupUi(this);
    keepDesignedSize();

    UseProgramDateFormats(this);
    for (int column = 0; column < 3; ++column)
        m_ui->lvVozidla->setColumnWidth(column, kColumnWidths[column]);
    m_ui->lvVozidla->header()->setStretchLastSection(false); // the columns keep the widths they are given
    // Shown in the stored order, which counts as by name: the first click on the name reverses it.
    auto* sorting = new SortableList(m_ui->lvVozidla, kHeaderIndicatorArrows);
    sorting->presetSort(m_sortColumn, m_sortReverse);
    // Every header click comes here, and lvVozidlaColumnClick sorts m_items itself instead of the
    // tree widget sorting its rows.
    sorting->setSorter([this](int column, bool reversed) { lvVozidlaColumnClick(column, reversed); });
    // A double-click on a row does what Edit does.
    connect(m_ui->lvVozidla, &QTreeWidget::itemDoubleClicked, this, [this] { btUpravitClick(); });

    // Each edit with the caption that a failed check makes bold; the engine size has none.
    const struct {
        QLineEdit* edit;
        QWidget* mark;
    } marks[] = {{m_ui->ledNazev, m_ui->lblNazev},         {m_ui->ledSPZ, m_ui->lblSPZ},
                 {m_ui->ledVyrobeno, m_ui->lblVyrobeno},   {m_ui->ledCena, m_ui->lblCena},
                 {m_ui->ledNadrz, m_ui->lblNadrz},         {m_ui->ledRezerva, m_ui->lblRezerva},
                 {m_ui->ledTachometr, m_ui->lblTachometr}, {m_ui->edMotorizace, m_ui->edMotorizace},
                 {m_ui->ledSpotreba, m_ui->lblSpotreba},   {m_ui->ledVIN, m_ui->lblVIN}};
    for (const auto& m : marks) {
        // setMark looks the edit up in this map, so an edit without an entry is never marked; the
        // engine size is its own mark, so its text turns bold.
        m_marks.insert(m.edit, m.mark);
        // Any typing in a marked field takes the bold away again.
        connect(m.edit, &QLineEdit::textChanged, this, [this, edit = m.edit] { setMark(edit, false); });
    }
    // Each number field takes what its column holds; the consumption's typing filter swallows
    // refused characters.
    const struct {
        QLineEdit* edit;
        NumberRule rule;
    } numbers[] = {
        {m_ui->ledVyrobeno, NumberRule::whole(32767)}, {m_ui->ledCena, NumberRule::whole()},
        {m_ui->ledNadrz, NumberRule::whole(32767)},    {m_ui->ledTachometr, NumberRule::whole()},
        {m_ui->edMotorizace, NumberRule::whole()},     {m_ui->ledRezerva, NumberRule::decimal(4, 2)}};
    for (const auto& n : numbers)
        HoldNumber(n.edit, n.rule);
    FilterTyping(m_ui->ledSpotreba,
                 [](const QLineEdit*, const QString& typed) { return acceptsConsumptionKey(typed); });

    // Show and Export open the documents stored with the vehicle selected in the list, which may
    // differ from the one in the fields.
    SetUpDocumentSlots(slotControls(), {this, &m_documentChanges, Documents::DocumentTable::Vehicles,
                                        [this] { return selectedId(); }});

    connect(m_ui->btUpravit, &QPushButton::clicked, this, &TfmVozidla::btUpravitClick);
    connect(m_ui->btSmazat, &QPushButton::clicked, this, &TfmVozidla::btSmazatClick);
    connect(m_ui->btVycistit, &QPushButton::clicked, this, &TfmVozidla::btVycistitClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &TfmVozidla::btZavritClick);
    connect(m_ui->BitBtn1, &QToolButton::clicked, this, &TfmVozidla::BitBtn1Click);

    // A save may carry large documents: it runs as long work, on the work's own attachment.
    saveAsLongWork();
    // Enter anywhere runs the same save as the Save button.
    setUpSaveClose(
        m_ui->btUlozit, m_ui->btZavrit, [this] { btUlozitClick(); }, EnterKey::Saves);
}

TfmVozidla::~TfmVozidla() = default;

void TfmVozidla::translate()
{
    setWindowTitle(Preloz("Dialogs", "dlgVMCaption"));
    // The volume unit comes from the settings, so if the setting reads "l" the tank and reserve
    // captions end in " (l):".
    const QString volume = QStringLiteral(" (") + Settings::Objem.read() + QStringLiteral("):");
    m_ui->lblNazev->setText(Preloz("Dialogs", "dlgVMVehicleName"));
    m_ui->lblSPZ->setText(Preloz("Dialogs", "dlgVMRegNumber"));
    m_ui->lblVyrobeno->setText(Preloz("Dialogs", "dlgVMModelYear"));
    m_ui->lblCena->setText(Preloz("Dialogs", "dlgVMPrice"));
    m_ui->lblKoupeno->setText(Preloz("Dialogs", "dlgVMDateOfBuy"));
    m_ui->lblNadrz->setText(Preloz("Dialogs", "dlgVMTankVolume") + volume);
    m_ui->lblRezerva->setText(Preloz("Dialogs", "dlgVMReserveTankVolume") + volume);
    m_ui->lblTachometr->setText(Preloz("Dialogs", "dlgVMOdometer"));
    m_ui->lblSpotreba->setText(Preloz("Dialogs", "dlgVMConsumption") + QStringLiteral(" (") +
                               ConsumptionUnitLabel() + QLatin1Char(')'));
    m_ui->lblVIN->setText(Preloz("Dialogs", "dlgVMVIN"));
    m_ui->lblTyp->setText(Preloz("Dialogs", "dlgVMVehicleType"));
    m_ui->lblMajitel->setText(Preloz("Dialogs", "dlgVMOwner"));
    m_ui->lblPalivo->setText(Preloz("Dialogs", "dlgVMFuel"));
    m_ui->lblMotorizace->setText(Preloz("Dialogs", "dlgVMCubature"));
    m_ui->gbDokumenty->setTitle(Preloz("Dialogs", "dlgVMAttachedDocuments"));
    for (QLabel* label : {m_ui->lblPopisDokumentu1, m_ui->lblPopisDokumentu2, m_ui->lblPopisDokumentu3})
        label->setText(Preloz("Dialogs", "dlgVMDescription"));
    m_ui->lvVozidla->setHeaderLabels(
        {Preloz("Other", "ColName"), Preloz("Other", "ColRegNumber"), Preloz("Other", "ColModelYear")});

    m_ui->btUpravit->setText(Preloz("Buttons", "Edit"));
    m_ui->btUlozit->setText(Preloz("Buttons", "Save"));
    m_ui->btSmazat->setText(Preloz("Buttons", "Delete"));
    m_ui->btVycistit->setText(Preloz("Buttons", "Clear"));
    m_ui->btZavrit->setText(Preloz("Buttons", "Close"));
    m_ui->btUpravit->setIcon(AppIcon(8));
    m_ui->btUlozit->setIcon(AppIcon(11));
    m_ui->btSmazat->setIcon(AppIcon(14));
    m_ui->BitBtn1->setIcon(AppIcon(37));
    m_ui->BitBtn1->setToolTip(Preloz("Hints", "ComputeReserveTank"));

    TranslateDocumentSlots(slotControls());
}

void TfmVozidla::showEvent(QShowEvent* event)
{
    EditDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when the window is restored.
    // It returns here, so only a show the program asks for retranslates, reloads the list with its
    // first column widths, empties every field and refills the drop-down lists.
    if (event->spontaneous())
        return;
    translate();
    fitToTexts();
    ApplyListLook(m_ui->lvVozidla, false);
    AktualizujSeznam(false);
    emptyEdits(true);
    fillCodeLists();
    m_ui->lvVozidla->setFocus();
}

void TfmVozidla::fillCodeLists()
{
    const struct {
        QComboBox* combo;
        CodeList list;
    } lists[] = {{m_ui->cobTyp, CodeList::VehicleTypes},
                 {m_ui->cobMajitel, CodeList::Owners},
                 {m_ui->cobPalivo, CodeList::Fuels}};
    for (const auto& l : lists)
        l.combo->clear();
    Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
        for (const auto& l : lists)
            l.combo->addItems(ReadCodeListNames(db, l.list));
    });
    OverComBo();
}

void TfmVozidla::OverComBo()
{
    for (QComboBox* combo : {m_ui->cobTyp, m_ui->cobMajitel, m_ui->cobPalivo})
        if (combo->currentIndex() < 0 && combo->count() > 0)
            combo->setCurrentIndex(0);
}

void TfmVozidla::AktualizujSeznam(bool SameColWidth)
{
    // Taken before the reload so the same vehicle can be selected again in the new list.
    const int selected = selectedId();
    m_items.clear();
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [this](Database& db) { m_items = Vehicles::ReadList(db); }))
        m_items.clear();
    // Without a header click the rows keep the order the database gave them.
    if (m_sortChosen)
        sortItems();
    showItems(selected);
    if (!SameColWidth)
        for (int column = 0; column < 3; ++column)
            m_ui->lvVozidla->setColumnWidth(column, kColumnWidths[column]);
}

void TfmVozidla::showItems(int selectId)
{
    QTreeWidget* list = m_ui->lvVozidla;
    list->clear();
    for (const Vehicles::ListItem& row : std::as_const(m_items)) {
        auto* item = new QTreeWidgetItem(list, {row.name, row.plate, row.modelYear});
        // The vehicle id rides on the name column's item, and selectedId reads it back from there.
        // If selectId matches no row, nothing is made current.
        item->setData(ColumnName, Qt::UserRole, row.id);
        if (row.id == selectId)
            list->setCurrentItem(item);
    }
}

void TfmVozidla::lvVozidlaColumnClick(int column, bool reversed)
{
    m_sortColumn = column;
    m_sortReverse = reversed;
    // From now on every reload sorts m_items in this order as well.
    m_sortChosen = true;
    sortItems();
    // Shown again with the row that was selected before the sort still selected.
    showItems(selectedId());
}

void TfmVozidla::sortItems()
{
    // A stable sort keeps rows that compare equal in their previous order. For example, two
    // vehicles of the same model year stay in the order they had before.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const auto& a, const auto& b) { return lvVozidlaCompare(a, b) < 0; });
}

int TfmVozidla::lvVozidlaCompare(const Vehicles::ListItem& a, const Vehicles::ListItem& b) const
{
    int result = 0;
    if (m_sortColumn == ColumnModelYear) {
        // A year that does not read counts as 0.
        const auto year = [](const QString& text) { return ReadShownNumber(text).value_or(0); };
        const double x = year(a.modelYear);
        const double y = year(b.modelYear);
        result = x < y ? -1 : (y < x ? 1 : 0);
    } else {
        result = m_sortColumn == ColumnPlate ? CompareLocaleText(a.plate, b.plate)
                                             : CompareLocaleText(a.name, b.name);
    }
    // Negating keeps equal rows at 0, so reversing does not break the stability of the sort.
    return m_sortReverse ? -result : result;
}

int TfmVozidla::selectedId() const
{
    const QList<QTreeWidgetItem*> items = m_ui->lvVozidla->selectedItems();
    // 0 when nothing is selected; callers treat any id below 1 as no vehicle.
    return items.isEmpty() ? 0 : items.first()->data(ColumnName, Qt::UserRole).toInt();
}

Fields TfmVozidla::fieldsOfWindow() const
{
    Fields f;
    f.name = m_ui->ledNazev->text();
    f.plate = m_ui->ledSPZ->text();
    f.modelYear = m_ui->ledVyrobeno->text();
    f.bought = m_ui->dtpKoupeno->date();
    f.price = m_ui->ledCena->text();
    f.tank = m_ui->ledNadrz->text();
    f.reserve = m_ui->ledRezerva->text();
    f.odometer = m_ui->ledTachometr->text();
    f.engine = m_ui->edMotorizace->text();
    f.consumption = m_ui->ledSpotreba->text();
    f.vin = m_ui->ledVIN->text();
    // A combo with no choice gives an empty text here.
    f.vehicleType = m_ui->cobTyp->currentText();
    f.owner = m_ui->cobMajitel->currentText();
    f.fuel = m_ui->cobPalivo->currentText();
    // m_documentChanges tells which document slots the user changed since the fields were loaded.
    f.documents = ReadDocumentSlots(slotControls(), m_documentChanges);
    return f;
}

void TfmVozidla::showFields(const Fields& f)
{
    m_ui->ledNazev->setText(f.name);
    m_ui->ledSPZ->setText(f.plate);
    m_ui->ledVyrobeno->setText(f.modelYear);
    m_ui->dtpKoupeno->setDate(f.bought);
    m_ui->ledCena->setText(f.price);
    m_ui->ledNadrz->setText(f.tank);
    m_ui->ledRezerva->setText(f.reserve);
    m_ui->ledTachometr->setText(f.odometer);
    m_ui->edMotorizace->setText(f.engine);
    m_ui->ledSpotreba->setText(f.consumption);
    m_ui->ledVIN->setText(f.vin);
    // findText gives -1 for a name the list lacks, which leaves the combo without a choice until
    // OverComBo picks its first entry.
    m_ui->cobTyp->setCurrentIndex(m_ui->cobTyp->findText(f.vehicleType));
    m_ui->cobMajitel->setCurrentIndex(m_ui->cobMajitel->findText(f.owner));
    m_ui->cobPalivo->setCurrentIndex(m_ui->cobPalivo->findText(f.fuel));
    ShowDocumentSlots(slotControls(), f.documents);
}

DocumentSlotControlSet TfmVozidla::slotControls() const
{
    return {{{m_ui->edDokument1, m_ui->ledPopisDokumentu1, m_ui->btVybrat1, m_ui->btSmazat1,
              m_ui->btZobrazit1, m_ui->btUlozit1},
             {m_ui->edDokument2, m_ui->ledPopisDokumentu2, m_ui->btVybrat2, m_ui->btSmazat2,
              m_ui->btZobrazit2, m_ui->btUlozit2},
             {m_ui->edDokument3, m_ui->ledPopisDokumentu3, m_ui->btVybrat3, m_ui->btSmazat3,
              m_ui->btZobrazit3, m_ui->btUlozit3}}};
}

QLineEdit* TfmVozidla::editOf(Field field) const
{
    // Maps the field a failed check names to its edit. The purchase date gives null, so a failure
    // there only shows its message, with no bold mark and no focus.
    switch (field) {
    case Field::Name:
        return m_ui->ledNazev;
    case Field::ModelYear:
        return m_ui->ledVyrobeno;
    case Field::Price:
        return m_ui->ledCena;
    case Field::Tank:
        return m_ui->ledNadrz;
    case Field::Odometer:
        return m_ui->ledTachometr;
    case Field::Engine:
        return m_ui->edMotorizace;
    case Field::PurchaseDate:
        break;
    }
    return nullptr;
}

void TfmVozidla::setMark(QLineEdit* edit, bool bold)
{
    if (QWidget* mark = m_marks.value(edit))
        SetBold(mark, bold);
}

void TfmVozidla::emptyEdits(bool plainEditsToo)
{
    // The purchase date and the drop-down lists keep what they show.
    for (QLineEdit* edit : {m_ui->ledNazev, m_ui->ledSPZ, m_ui->ledVyrobeno, m_ui->ledCena, m_ui->ledNadrz,
                            m_ui->ledRezerva, m_ui->ledTachometr, m_ui->ledSpotreba, m_ui->ledVIN,
                            m_ui->ledPopisDokumentu1, m_ui->ledPopisDokumentu2, m_ui->ledPopisDokumentu3})
        edit->clear();
    // With false, the engine size and the three document file fields keep their text; Close uses
    // this.
    if (plainEditsToo)
        for (QLineEdit* edit : {m_ui->edMotorizace, m_ui->edDokument1, m_ui->edDokument2, m_ui->edDokument3})
            edit->clear();
}

void TfmVozidla::btUpravitClick()
{
    const int id = selectedId();
    if (id < 1)
        return;
    std::optional<Fields> fields;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { fields = Vehicles::ReadVehicle(db, id); }))
        return; // the fields and the vehicle they belong to stay as they were
    if (!fields)
        return;
    m_idupr = id;
    showFields(*fields);
    // Loading the names marked the slots as changed; the stored files are still what they hold.
    m_documentChanges.clear();
}

void TfmVozidla::BitBtn1Click()
{
    QLineEdit* tank = m_ui->ledNadrz;
    // An empty tank field gets the bold mark and the focus, with no message.
    if (tank->text().trimmed().isEmpty()) {
        setMark(tank, true);
        tank->setFocus();
        return;
    }
    const std::optional<int> litres = ReadTypedWholeNumber(tank->text());
    if (!litres) {
        ShowError(Preloz("Dialogs", "dlgVMTankIsntNumber"));
        setMark(tank, true);
        tank->setFocus();
        return;
    }
    // Only a whole number of litres reaches here; the proposal replaces whatever the reserve field
    // held.
    m_ui->ledRezerva->setText(Vehicles::ProposedReserve(*litres));
}

void TfmVozidla::btUlozitClick()
{
    Fields fields = fieldsOfWindow();
    // Prepare may change the fields it is given (defaults, a proposed reserve), which is why they
    // are shown again before the result is looked at.
    std::variant<Vehicles::CheckedVehicle, Vehicles::CheckFailure> checked = Vehicles::Prepare(fields);
    showFields(fields); // the defaults, and a proposed reserve, show in the fields
    // On a failed check nothing is stored, and m_idupr and the typed fields stay for another try.
    if (const auto* failure = std::get_if<Vehicles::CheckFailure>(&checked)) {
        QLineEdit* edit = editOf(failure->field);
        if (edit)
            setMark(edit, true);
        ShowError(Preloz(failure->message));
        if (edit)
            edit->setFocus();
        return;
    }
    // The drop-down texts are read only after OverComBo, so a combo with entries never gives an
    // empty name.
    OverComBo();
    Vehicles::CheckedVehicle& vehicle = std::get<Vehicles::CheckedVehicle>(checked);
    vehicle.vehicleType = m_ui->cobTyp->currentText();
    vehicle.owner = m_ui->cobMajitel->currentText();
    vehicle.fuel = m_ui->cobPalivo->currentText();

    // A stop, up to the commit, stores nothing and keeps the fields.
    const int id = m_idupr;
    if (!tryStore([&](Database& db) { Vehicles::Save(db, id, vehicle); }))
        return;
    emptyEdits(true);
    AktualizujSeznam(true);
    // Back to 0, so the next Save stores a new vehicle.
    m_idupr = 0;
}

void TfmVozidla::btSmazatClick()
{
    const int id = selectedId();
    if (id < 1)
        return;
    // Asked whatever the settings say about confirming deletions: a vehicle takes its records.
    if (AskYesNo(Preloz("Dialogs", "dlgVMConfirmVehicleDel"), Preloz("Dialogs", "dlgVMVehicleDelQuestion"),
                 14) != ResultYes)
        return;
    // Set before the delete so that a failed delete leaves this vehicle as the one a following
    // Save updates.
    m_idupr = id;
    if (!Acting::InTransaction(QStringLiteral("dlgVMCantDelVehicle"),
                               [id](Database& db) { Vehicles::Delete(db, id); }))
        return; // a following Save still updates this vehicle
    m_idupr = 0;
    AktualizujSeznam(true);
    // Emptied even when the fields held a different vehicle from the deleted one.
    emptyEdits(true);
}

void TfmVozidla::btVycistitClick()
{
    emptyEdits(true);
    // After Clear, the next Save stores a new vehicle.
    m_idupr = 0;
}

void TfmVozidla::btZavritClick()
{
    // Only the checked fields are emptied; the engine size and the document file names stay.
    emptyEdits(false);
    accept();
}

void TfmVozidla::done(int result)
{
    // Read before EditDialog::done hides the window, so FormClose runs only when a shown window
    // actually closes, and not for a done on a hidden one.
    const bool closing = isVisible();
    EditDialog::done(result);
    if (closing)
        FormClose();
}

void TfmVozidla::FormClose()
{
    m_idupr = 0;
    // Without a main window there is nothing to reload, and only m_idupr is reset.
    if (MainWindowApi* main = mainWindow()) {
        main->NactiVozidlaExecute();
        ReloadMainList(MainListMode::Normal);
    }
}

bool TfmVozidla::acceptsConsumptionKey(const QString& typed)
{
    // Only the first character is tested, and typed must not be empty. The full string is also
    // compared with the locale's decimal point, which lets that separator through whatever it is.
    const QChar c = typed.at(0);
    // Either decimal separator: the field is a text ("6.5/8") that nothing reads as a number, and a
    // dropped dot would turn 6.5 into 65.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
           c == QLatin1Char(',') || typed == QLocale().decimalPoint() || c == QLatin1Char('/');
}

void ShowVehicleWindow()
{
    ShowProgramWindow<TfmVozidla>();
}
