#include "maintenance/TfmPoznamky.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/SortableList.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "maintenance/EditTexts.h"
#include "store/Database.h"
#include "ui_TfmPoznamky.h"

using namespace Maintenance;

namespace
{

constexpr int kNoteTextLength = 500; // poznamky.poznamka
constexpr QSize kNotesMinimumSize(500, 500);

} // namespace

TfmPoznamky::TfmPoznamky(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfmPoznamky>())
{
    ui->setupUi(this);
    setModal(true);
    UseProgramDateFormats(this);
    HoldLength(ui->moPoznamka, kNoteTextLength);
    m_list = new SortableList(ui->lvPoznamky, kLedgerSortArrows);
    m_list->setColumnKinds({SortKind::Date, SortKind::LocaleText});
    // Sorted by the date from the start, so the list reads from the oldest note; the arrows show
    // only after a header click (each showing makes the columns afresh).
    m_list->setSort(0, false);
    // The columns keep the widths they are given; none stretches to the list's edge.
    QTreeWidget* view = ui->lvPoznamky;
    view->header()->setStretchLastSection(false);
    FollowListLook(ui->lvPoznamky, true);
    // Esc closes wherever the focus is; Enter stays with the text for its line breaks.
    PreviewKeyPresses(this, [this](QObject*, int key) {
        if (key != Qt::Key_Escape)
            return false;
        accept();
        return true;
    });

    connect(ui->btPridat, &QPushButton::clicked, this, &TfmPoznamky::btPridatClick);
    connect(ui->btUpravit, &QPushButton::clicked, this, &TfmPoznamky::btUpravitClick);
    connect(ui->btSmazat, &QPushButton::clicked, this, &TfmPoznamky::btSmazatClick);
    connect(ui->btHledat, &QPushButton::clicked, this, &TfmPoznamky::btHledatClick);
    connect(ui->btZavrit, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->moPoznamka, &QPlainTextEdit::textChanged, this, &TfmPoznamky::moPoznamkaChange);
    connect(ui->lvPoznamky, &QTreeWidget::itemDoubleClicked, this, &TfmPoznamky::btUpravitClick);
}

TfmPoznamky::~TfmPoznamky() = default;

int TfmPoznamky::vehicleId() const
{
    const MainWindowApi* window = mainWindow();
    return window ? window->currentVehicleId() : 0;
}

qint64 TfmPoznamky::selectedId() const
{
    const QList<QTreeWidgetItem*> selected = ui->lvPoznamky->selectedItems();
    return selected.isEmpty() ? 0 : SortableList::rowId(selected.first()).toLongLong();
}

void TfmPoznamky::showForCurrentVehicle()
{
    const MainWindowApi* window = mainWindow();
    setWindowTitle(DialogText("NotesForVehicle") + QLatin1Char(' ') +
                   (window ? window->currentVehicleText() : QString()));
    CenterOnScreen(this);
    execModal(this);
}

void TfmPoznamky::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfmPoznamky::FormShow()
{
    ui->btPridat->setIcon(AppIcon(7));
    ui->btUpravit->setIcon(AppIcon(8));
    ui->btSmazat->setIcon(AppIcon(9));
    ui->btHledat->setIcon(AppIcon(32));
    setLabelBold(false);
    ApplyListLook(ui->lvPoznamky, true);
    ui->dtpDatum->setDate(Today());
    ui->moPoznamka->clear();
    ui->Label2->setText(DialogText("dlgNtsDate"));
    ui->Label1->setText(DialogText("dlgNtsNoteText"));
    setUpdateMode(false);
    setSearchMode(false);
    ui->btUpravit->setText(ButtonText("Edit"));
    ui->btSmazat->setText(ButtonText("Delete"));
    ui->btZavrit->setText(ButtonText("Close"));
    QTreeWidget* list = ui->lvPoznamky;
    list->clear();
    list->setColumnCount(2);
    list->setHeaderLabels({OtherText("ColDate"), OtherText("ColNote")});
    m_list->hideArrows();
    list->setColumnWidth(0, std::max(90, DateCellWidth(list)));
    list->setColumnWidth(1, 450);
    AktualizujPoznamky();
    KeepMinimumSize(this, kNotesMinimumSize);
}

void TfmPoznamky::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The columns are made at the first showing; a resize before it has nothing to size.
    if (ui->lvPoznamky->columnCount() < 2)
        return;
    // The dates show whole however narrow the window.
    ui->lvPoznamky->setColumnWidth(0, std::max(qRound(width() * 0.20), DateCellWidth(ui->lvPoznamky)));
    ui->lvPoznamky->setColumnWidth(1, qRound(width() * 0.75));
}

void TfmPoznamky::setUpdateMode(bool update)
{
    m_update = update;
    ui->btPridat->setText(ButtonText(update ? "Update" : "Add"));
    KeepMinimumSize(this, kNotesMinimumSize);
}

void TfmPoznamky::setSearchMode(bool back)
{
    m_searchShown = back;
    ui->btHledat->setText(ButtonText(back ? "Back" : "Search"));
    KeepMinimumSize(this, kNotesMinimumSize);
}

void TfmPoznamky::setLabelBold(bool bold)
{
    QFont font = ui->Label1->font();
    font.setBold(bold);
    ui->Label1->setFont(font);
    KeepMinimumSize(this, kNotesMinimumSize);
}

void TfmPoznamky::fillRows(const QList<VehicleNote>& notes)
{
    ui->lvPoznamky->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(notes.size());
    for (const VehicleNote& note : notes) {
        QTreeWidgetItem* row =
            m_list->makeRow({DateFormat::FormatShortDate(note.datum), note.poznamka}, note.id);
        SortableList::setSortValue(row, 0, note.datum);
        rows << row;
    }
    m_list->addRows(rows);
}

void TfmPoznamky::AktualizujPoznamky()
{
    QList<VehicleNote> notes;
    try {
        notes = LoadNotes(Database::main(), vehicleId());
    } catch (const DatabaseError& e) {
        ui->lvPoznamky->clear();
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    fillRows(notes);
    m_list->sortKeepingArrows();
}

void TfmPoznamky::moPoznamkaChange()
{
    setLabelBold(false);
    // Emptying the text turns an edit back into a new note.
    if (ui->moPoznamka->toPlainText().trimmed().isEmpty()) {
        setUpdateMode(false);
        m_idupr = 0;
    }
}

void TfmPoznamky::btPridatClick()
{
    const bool update = m_update;
    try {
        SaveNote(Database::main(), vehicleId(), update ? m_idupr : 0, ui->dtpDatum->date(),
                 ui->moPoznamka->toPlainText());
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantSaveData"), e);
        return;
    }
    if (update) {
        setUpdateMode(false);
        m_idupr = 0;
    }
    ui->moPoznamka->clear();
    AktualizujPoznamky();
}

void TfmPoznamky::btUpravitClick()
{
    const qint64 id = selectedId();
    if (id == 0)
        return;
    VehicleNote note;
    try {
        note = ReadNote(Database::main(), id);
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    ui->dtpDatum->setDate(note.datum.isValid() ? note.datum : Today());
    ui->moPoznamka->setPlainText(note.poznamka);
    m_idupr = id;
    setUpdateMode(true);
}

void TfmPoznamky::btSmazatClick()
{
    const qint64 id = selectedId();
    if (id == 0 || !ConfirmDeletion())
        return;
    try {
        DeleteNote(Database::main(), id);
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantDelRecord"), e);
        return;
    }
    AktualizujPoznamky();
}

void TfmPoznamky::btHledatClick()
{
    if (m_searchShown) {
        AktualizujPoznamky();
        ui->moPoznamka->clear();
        setSearchMode(false);
        return;
    }
    const QString text = ui->moPoznamka->toPlainText();
    if (text.trimmed().isEmpty()) {
        ShowInfo(DialogText("dlgNtsEnterSearchText"));
        setLabelBold(true);
        ui->moPoznamka->setFocus();
        return;
    }
    QList<VehicleNote> found;
    try {
        found = SearchNotes(Database::main(), vehicleId(), text);
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantSearchData"), e);
        AktualizujPoznamky();
        ui->moPoznamka->clear();
        setSearchMode(false);
        return;
    }
    // The found notes in the engine's order.
    fillRows(found);
    setSearchMode(true);
}
