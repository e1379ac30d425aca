/*
 * Runs the notes window of the current vehicle: each showing calls FormShow, which resets the
 * labels, the modes and the two columns and then loads the notes through AktualizujPoznamky into
 * the SortableList. The one text field serves a new note, the note being edited and a search;
 * m_update, m_idupr and m_searchShown tell which, and btPridatClick, btUpravitClick and
 * btHledatClick move between these states. moPoznamkaChange turns an edit back into a new note
 * once the text is emptied. fitColumns sets the column widths, called from FormShow, resizeEvent
 * and the viewport's event filter, so the two columns never run past the list's right edge.
 */
#include "maintenance/TfmPoznamky.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/SortableList.h"
#include "maintenance/EditTexts.h"
#include "store/Database.h"
#include "ui_TfmPoznamky.h"

using namespace Maintenance;

namespace
{

// HoldLength keeps the typed note within this many characters.
constexpr int kNoteTextLength = 500; // poznamky.poznamka

} // namespace

TfmPoznamky::TfmPoznamky(QWidget* parent) : EditDialog(parent), m_ui(std::make_unique<Ui::TfmPoznamky>())
{
    m_ui->setupUi(this);
    keepDesignedSize();
    setModal(true);
    UseProgramDateFormats(this);
    HoldLength(m_ui->moPoznamka, kNoteTextLength);
    m_list = new SortableList(m_ui->lvPoznamky, kLedgerSortArrows);
    // The date column sorts by the sort value fillRows stores; the note column sorts by its text
    // as the locale compares it.
    m_list->setColumnKinds({SortKind::Date, SortKind::LocaleText});
    // Sorted by the date from the start, so the list reads from the oldest note; the arrows show
    // only after a header click (each showing makes the columns afresh).
    m_list->setSort(0, false);
    // The columns keep the widths they are given; none stretches to the list's edge.
    QTreeWidget* view = m_ui->lvPoznamky;
    view->header()->setStretchLastSection(false);
    FollowListLook(m_ui->lvPoznamky, true);
    // Esc closes wherever the focus is; Enter stays with the text for its line breaks.
    setUpSaveClose(
        m_ui->btPridat, m_ui->btZavrit, [this] { btPridatClick(); }, EnterKey::StaysWithControl);

    connect(m_ui->btUpravit, &QPushButton::clicked, this, &TfmPoznamky::btUpravitClick);
    connect(m_ui->btSmazat, &QPushButton::clicked, this, &TfmPoznamky::btSmazatClick);
    connect(m_ui->btHledat, &QPushButton::clicked, this, &TfmPoznamky::btHledatClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->moPoznamka, &QPlainTextEdit::textChanged, this, &TfmPoznamky::moPoznamkaChange);
    connect(m_ui->lvPoznamky, &QTreeWidget::itemDoubleClicked, this, &TfmPoznamky::btUpravitClick);
    // Filtering the viewport lets eventFilter see its resizes, which happen when the vertical
    // scroll bar comes or goes.
    m_ui->lvPoznamky->viewport()->installEventFilter(this);
}

TfmPoznamky::~TfmPoznamky() = default;

qint64 TfmPoznamky::selectedId() const
{
    const QList<QTreeWidgetItem*> selected = m_ui->lvPoznamky->selectedItems();
    return selected.isEmpty() ? 0 : SortableList::rowId(selected.first()).toLongLong();
}

void TfmPoznamky::showForCurrentVehicle()
{
    // Without a main window the caption is the translated text followed only by a blank.
    const MainWindowApi* window = mainWindow();
    setWindowTitle(DialogText("NotesForVehicle") + QLatin1Char(' ') +
                   (window ? window->currentVehicleText() : QString()));
    execModal(this);
}

void TfmPoznamky::showEvent(QShowEvent* event)
{
    FormShow();
    EditDialog::showEvent(event);
}

void TfmPoznamky::FormShow()
{
    m_ui->btPridat->setIcon(AppIcon(7));
    m_ui->btUpravit->setIcon(AppIcon(8));
    m_ui->btSmazat->setIcon(AppIcon(9));
    m_ui->btHledat->setIcon(AppIcon(32));
    // Each showing starts with the label plain, Add instead of Update and Search instead of Back,
    // whatever state the window closed in.
    setLabelBold(false);
    ApplyListLook(m_ui->lvPoznamky, true);
    m_ui->dtpDatum->setDate(Today());
    m_ui->moPoznamka->clear();
    m_ui->Label2->setText(DialogText("dlgNtsDate"));
    m_ui->Label1->setText(DialogText("dlgNtsNoteText"));
    setUpdateMode(false);
    setSearchMode(false);
    m_ui->btUpravit->setText(ButtonText("Edit"));
    m_ui->btSmazat->setText(ButtonText("Delete"));
    m_ui->btZavrit->setText(ButtonText("Close"));
    QTreeWidget* list = m_ui->lvPoznamky;
    list->clear();
    list->setColumnCount(2);
    list->setHeaderLabels({OtherText("ColDate"), OtherText("ColNote")});
    m_list->hideArrows();
    // Starting widths of 90 and 450 pixels; e.g. a viewport 500 wide with dates fitting in 90
    // gives the note column clamp(410, 0, 450) = 410.
    fitColumns(90, 450);
    AktualizujPoznamky();
    fitAndCentre();
}

void TfmPoznamky::resizeEvent(QResizeEvent* event)
{
    EditDialog::resizeEvent(event);
    // The columns are made at the first showing; a resize before it has nothing to size.
    if (m_ui->lvPoznamky->columnCount() < 2)
        return;
    // e.g. a window 600 wide asks for 120 and 450; the note column then gets only what the
    // viewport leaves beside the date.
    fitColumns(qRound(width() * 0.20), qRound(width() * 0.75));
}

bool TfmPoznamky::eventFilter(QObject* watched, QEvent* event)
{
    // The list's room shrinks when its vertical scroll bar comes: the note column gives way.
    QTreeWidget* list = m_ui->lvPoznamky;
    // Refits only when the two columns together overrun the viewport, keeping their current widths
    // as the request; e.g. 120 + 450 against a viewport of 555 leaves the note column 435.
    if (watched == list->viewport() && event->type() == QEvent::Resize && list->columnCount() >= 2 &&
        list->columnWidth(0) + list->columnWidth(1) > list->viewport()->width())
        fitColumns(list->columnWidth(0), list->columnWidth(1));
    return EditDialog::eventFilter(watched, event);
}

void TfmPoznamky::fitColumns(int date, int note)
{
    QTreeWidget* list = m_ui->lvPoznamky;
    // The dates show whole however narrow the window.
    date = std::max(date, DateCellWidth(list));
    list->setColumnWidth(0, date);
    // A viewport narrower than the date column leaves the note column at 0 rather than a negative
    // width.
    list->setColumnWidth(1, std::clamp(list->viewport()->width() - date, 0, note));
}

void TfmPoznamky::setUpdateMode(bool update)
{
    // m_update decides whether btPridatClick rewrites m_idupr or inserts a new note.
    m_update = update;
    m_ui->btPridat->setText(ButtonText(update ? "Update" : "Add"));
    fitToTexts();
}

void TfmPoznamky::setSearchMode(bool back)
{
    // While m_searchShown is true the next btHledat click acts as Back.
    m_searchShown = back;
    m_ui->btHledat->setText(ButtonText(back ? "Back" : "Search"));
    fitToTexts();
}

void TfmPoznamky::setLabelBold(bool bold)
{
    // Label1 is the note text's label; it turns bold to prompt for search text, and any typing
    // makes it plain again through moPoznamkaChange.
    QFont font = m_ui->Label1->font();
    font.setBold(bold);
    m_ui->Label1->setFont(font);
    fitToTexts();
}

void TfmPoznamky::fillRows(const QList<VehicleNote>& notes)
{
    // fillRows does not sort: AktualizujPoznamky sorts afterwards, while a search keeps the order
    // it was given.
    m_ui->lvPoznamky->clear();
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
    // A failed load empties the list rather than leaving rows that may no longer match the
    // database.
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [&] { notes = LoadNotes(Database::main(), CurrentVehicleId()); })) {
        m_ui->lvPoznamky->clear();
        return;
    }
    fillRows(notes);
    m_list->sortKeepingArrows();
}

void TfmPoznamky::moPoznamkaChange()
{
    setLabelBold(false);
    // Emptying the text turns an edit back into a new note.
    if (m_ui->moPoznamka->toPlainText().trimmed().isEmpty()) {
        setUpdateMode(false);
        m_idupr = 0;
    }
}

void TfmPoznamky::btPridatClick()
{
    const bool update = m_update;
    if (!trySave([&] {
            // An id of 0 asks SaveNote for a new note; while updating, m_idupr names the note to
            // rewrite.
            SaveNote(Database::main(), CurrentVehicleId(), update ? m_idupr : 0, m_ui->dtpDatum->date(),
                     m_ui->moPoznamka->toPlainText());
        }))
        return;
    // A failed save returns before this, so the text and the Update mode stay for another try.
    if (update) {
        setUpdateMode(false);
        m_idupr = 0;
    }
    m_ui->moPoznamka->clear();
    AktualizujPoznamky();
}

void TfmPoznamky::btUpravitClick()
{
    const qint64 id = selectedId();
    if (id == 0)
        return;
    VehicleNote note;
    if (!Acting::Run(QStringLiteral("CantObtainData"), [&] { note = ReadNote(Database::main(), id); }))
        return;
    // setPlainText fires moPoznamkaChange, which sets m_idupr to 0 when the loaded text is blank;
    // setting the id and the mode afterwards keeps even a blank note in edit.
    m_ui->dtpDatum->setDate(note.datum.isValid() ? note.datum : Today());
    m_ui->moPoznamka->setPlainText(note.poznamka);
    m_idupr = id;
    setUpdateMode(true);
}

void TfmPoznamky::btSmazatClick()
{
    const qint64 id = selectedId();
    // Nothing happens without a selected row or when the deletion is not confirmed.
    if (id == 0 || !ConfirmDeletion())
        return;
    // On a failed deletion the list stays as it was.
    if (!Acting::Run(QStringLiteral("CantDelRecord"), [id] { DeleteNote(Database::main(), id); }))
        return;
    AktualizujPoznamky();
}

void TfmPoznamky::btHledatClick()
{
    // Back: the whole list returns, the search text is cleared and the button reads Search again.
    if (m_searchShown) {
        AktualizujPoznamky();
        m_ui->moPoznamka->clear();
        setSearchMode(false);
        return;
    }
    const QString text = m_ui->moPoznamka->toPlainText();
    // An empty search text is not sent to the database: the user is told, the label turns bold and
    // the focus goes to the text.
    if (text.trimmed().isEmpty()) {
        ShowInfo(DialogText("dlgNtsEnterSearchText"));
        setLabelBold(true);
        m_ui->moPoznamka->setFocus();
        return;
    }
    QList<VehicleNote> found;
    if (!Acting::Run(QStringLiteral("CantSearchData"),
                     [&] { found = SearchNotes(Database::main(), CurrentVehicleId(), text); })) {
        // A failed search leaves the window as Back would.
        AktualizujPoznamky();
        m_ui->moPoznamka->clear();
        setSearchMode(false);
        return;
    }
    // The found notes in the engine's order.
    fillRows(found);
    setSearchMode(true);
}
