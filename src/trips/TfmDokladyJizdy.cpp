/*
 * Runs the modal book of trip documents on the shared BookWindow machinery, configured here for
 * document records, the Documents route menus and the first selected list row as the source of
 * route places. mmDokladyJizdClick is the way in: it calls FormShow, which captions the window,
 * restores the tree's layout and picks the main window's vehicle, and then runs the window
 * modally. New, Edit, Delete, Copy and Paste all go through the document editor or a database
 * transaction and refresh the book only when that step reports success. Closing through done
 * writes only the tree's layout back to the settings.
 */
#include "trips/TfmDokladyJizdy.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "trips/BookCommands.h"
#include "trips/BookWindowParts.h"
#include "trips/RouteMenu.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdyDokladyEdit.h"
#include "trips/TripBookModels.h"
#include "ui_TfmDokladyJizdy.h"

namespace Trips
{

namespace
{

// Lets callers pass plain C-string literals, read as Latin-1, where Preloz takes QStrings.
QString documentsText(const char* section, const char* key)
{
    return Preloz(QString::fromLatin1(section), QString::fromLatin1(key));
}

} // namespace

// The configuration sets the exportsNeedBothEmpty and listKeepsSort flags. It also marks the list
// to take its route places from its first selected row.
TfmDokladyJizdy::TfmDokladyJizdy(QWidget* parent)
    : QDialog(parent), BookWindow(this, {.kind = &DocumentKind(),
                                         .readList = &ReadDocumentListRows,
                                         .routes = RouteMenuKind::Documents,
                                         .listRoutesFromFirstSelected = true,
                                         .listKeepsSort = true,
                                         .exportsNeedBothEmpty = true}),
      m_ui(std::make_unique<Ui::TfmDokladyJizdy>())
{
    // setupUi has to run before setUpBook, because BookControlsOf reads the widgets it creates in
    // m_ui.
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmDokladyJizdy"));
    setModal(true);
    setUpBook(BookControlsOf(m_ui.get(), m_ui->lvDokladyJizdy));
    // Insert opens the editor as New does, while New is enabled; Esc is the dialog's own.
    previewBookKeys(
        [this] {
            // The check keeps the Insert key from opening an editor while the New button is
            // disabled.
            if (m_ui->btPridat->isEnabled())
                btPridatClick();
        },
        {});
    // Enter edits the focused record; no button of the window takes it.
    m_ui->btHledat->setAutoDefault(false);
    m_ui->btZavrit->setAutoDefault(false);
    connect(m_ui->btPridat, &QToolButton::clicked, this, &TfmDokladyJizdy::btPridatClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::reject);
    // The refresh button rereads the vehicles and resets the choice; see NactiVozidla.
    connect(m_ui->btRefreshAuta, &QToolButton::clicked, this, &TfmDokladyJizdy::NactiVozidla);
}

TfmDokladyJizdy::~TfmDokladyJizdy() = default;

QTreeView* TfmDokladyJizdy::lvDokladyJizdy() const
{
    return m_ui->lvDokladyJizdy;
}

TfmFiltrJizdy& TfmDokladyJizdy::filterDialog()
{
    // The documents' filter is the TfmFiltrDokladyJizdy class, which has no quick-range menu,
    // handed back as its TfmFiltrJizdy base.
    return ProgramWindow<TfmFiltrDokladyJizdy>();
}

void TfmDokladyJizdy::FormShow()
{
    prepareShow();
    m_ui->btPridat->setText(documentsText("Buttons", "Add"));
    // This window always clears m_listAll, whereas the trip book sets it from the vehicle choice.
    m_listAll = false;
    m_treeLayout->restore(settings());

    // The main window's vehicle, found by its id (two vehicles may read the same).
    readVehicles();
    const int current = CurrentVehicleId();
    // A current id of 0 is looked up as id -1. Example: current 7 with vehicle ids [-1, 3, 7]
    // gives index 2, and current 0 finds the entry with id -1.
    const int wanted = current != 0 ? current : -1;
    int index = 0;
    // The loop has no break, so the last match wins; with no match the index stays 0.
    for (int i = 0; i < m_vehicles.size(); ++i)
        if (m_vehicles.at(i).id == wanted)
            index = i;
    choose(index);
}

void TfmDokladyJizdy::choose(int index)
{
    setChoice(index);
    // The choice is set first, then cboAutoSelect is called for the same index.
    cboAutoSelect(index);
}

void TfmDokladyJizdy::NactiVozidla()
{
    // Always ends with a choice: the first vehicle (all vehicles when there is none).
    readVehicles();
    // Example: three entries give index 1, the entry after entry 0; one entry gives index 0.
    choose(m_vehicles.size() < 2 ? 0 : 1);
}

const TDokladJizdy* TfmDokladyJizdy::focusedDocument() const
{
    QTreeView* view = activeView();
    if (view == m_ui->lvDokladyJizdy) {
        // The list's selected document: the focused one when it is selected.
        const QModelIndexList selected = view->selectionModel()->selectedRows();
        // With nothing selected, Edit, Delete and the routes get no document from the list.
        if (selected.isEmpty())
            return nullptr;
        const QModelIndex current = view->currentIndex();
        const bool focusedSelected =
            current.isValid() && view->selectionModel()->isRowSelected(current.row(), {});
        // The focused row is used only when it is itself selected; otherwise the first selected
        // row is used. Its column-0 sibling is passed so rowAt gets the row's first cell.
        return m_list->rowAt(focusedSelected ? current.siblingAtColumn(0) : selected.first());
    }
    const TDokladJizdy* row = FocusedRow(view);
    // In the tree, year and month rows yield no document.
    return row && row->isTrip() ? row : nullptr;
}

void TfmDokladyJizdy::btPridatClick()
{
    if (!newAllowed())
        return;
    EditorRequest request;
    request.mode = EditMode::New;
    // The new document is for the chosen vehicle, m_autoId.
    request.vehicleId = m_autoId;
    if (OpenEditor(DocumentEditor(), RecordKind::Document, request))
        btRefreshClick();
}

void TfmDokladyJizdy::btUpravitClick()
{
    QTreeView* view = activeView();
    const TDokladJizdy* row = focusedDocument();
    if (!row)
        return;
    const int selected = SelectedRowCount(view);
    // With several rows selected, one multi-edit runs over all their ids and refreshes the book
    // through its callback.
    if (selected > 1) {
        RunMultiEdit(DocumentEditor(), RecordKind::Document, SelectedRecordIds(view),
                     [this] { btRefreshClick(); });
        return;
    }
    // A focused row that is not selected, so the count is 0, edits nothing.
    if (selected != 1)
        return;
    EditorRequest request;
    request.mode = EditMode::Edit;
    request.recordId = row->Index;
    if (OpenEditor(DocumentEditor(), RecordKind::Document, request))
        btRefreshClick();
}

void TfmDokladyJizdy::btSmazatClick()
{
    const TDokladJizdy* row = focusedDocument();
    if (!row)
        return;
    // The id is taken from the row before the confirmation question, and the transaction lambda
    // uses that id.
    const int id = row->Index;
    if (!ConfirmDeletion())
        return;
    // The book is refreshed only when the transaction succeeds; the failure message key is
    // "CantSaveData".
    if (Acting::InTransaction(QStringLiteral("CantSaveData"), [&](Database& db) { DeleteDocument(db, id); }))
        btRefreshClick();
}

void TfmDokladyJizdy::pmKopirovatClick()
{
    // A year or month row copies nothing Paste would take.
    const TDokladJizdy* row = FocusedRow(m_ui->VST);
    // This always reads the tree, VST, whatever view is active.
    if (SelectedRowCount(m_ui->VST) > 0)
        clipboard().copy(row && row->isTrip() ? row->Index : 0, RecordKind::Document);
}

void TfmDokladyJizdy::pmVlozitClick()
{
    const int copied = clipboard().pasteId(RecordKind::Document);
    // Nothing copied, or the 0 that Copy stores for a year or month row, ends the paste here.
    if (copied <= 0)
        return;
    EditorRequest request;
    request.mode = EditMode::Copy;
    request.recordId = copied;
    request.vehicleId = m_autoId;
    if (OpenEditor(DocumentEditor(), RecordKind::Document, request))
        btRefreshClick();
}

void TfmDokladyJizdy::keyPressEvent(QKeyEvent* event)
{
    // Keys the book does not take go on to QDialog, so Esc still rejects the dialog.
    if (!bookKeyPressed(event))
        QDialog::keyPressEvent(event);
}

void TfmDokladyJizdy::done(int result)
{
    // isVisible is checked before QDialog::done, which hides the window. A done on a hidden window
    // writes nothing.
    if (isVisible())
        saveOnClose();
    QDialog::done(result);
}

void TfmDokladyJizdy::saveOnClose()
{
    // Only the tree's layout is kept; its section is written anew.
    SettingsBatch batch;
    // Erasing the section first leaves no stale keys beside the newly saved layout.
    batch.ini().EraseSection(DocumentKind().treeSection);
    m_treeLayout->save(batch.ini());
    if (!batch.commit())
        NoteSettingsNotSaved(batch.ini());
}

void mmDokladyJizdClick()
{
    TfmDokladyJizdy& window = ProgramWindow<TfmDokladyJizdy>();
    // FormShow runs before execModal, which returns only when the window closes.
    window.FormShow();
    execModal(&window);
}

} // namespace Trips
