/*
 * Reads the focused and selected rows of the books' views, whichever of the list or tree models a
 * view holds, and runs an editor for one record or for several. OpenEditor and RunMultiEdit each
 * read what the editor needs in one transaction and show nothing if that fails. RunMultiEdit gives
 * the editor a save callback that writes into a local result, and clears it once the modal dialog
 * closes. Warnings, the reload and the collision log follow only an accepted dialog.
 */
#include "trips/BookCommands.h"

#include <algorithm>

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeView>

#include "core/LongOperation.h"
#include "gui/Acting.h"
#include "gui/ExportWriting.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "trips/BookWindowParts.h"
#include "trips/TripBookModels.h"
#include "trips/TripEditBase.h"

namespace Trips
{

namespace
{

// The list model takes the index as it is. The tree model is asked at column 0, so an index in any
// column finds the same row. Any other model gives nullptr.
const TJizda* rowOf(const QTreeView* view, const QModelIndex& index)
{
    if (auto* list = qobject_cast<const TripBookListModel*>(view->model()))
        return list->rowAt(index);
    if (auto* tree = qobject_cast<const TripBookTreeModel*>(view->model()))
        return tree->rowAt(index.siblingAtColumn(0));
    return nullptr;
}

// The selected rows under `parent` in the order shown, depth first.
void collectSelected(const QTreeView* view, const QModelIndex& parent, QList<int>& ids)
{
    const QAbstractItemModel* model = view->model();
    const QItemSelectionModel* selection = view->selectionModel();
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        const TJizda* row = rowOf(view, index);
        // Year and month rows are never collected, but the children of any row are walked whether
        // or not that row is selected.
        if (row && row->isTrip() && selection->isRowSelected(r, parent))
            ids << row->Index;
        if (model->rowCount(index) > 0)
            collectSelected(view, index, ids);
    }
}

} // namespace

const TJizda* FocusedRow(const QTreeView* view)
{
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? rowOf(view, current) : nullptr;
}

int SelectedRowCount(const QTreeView* view)
{
    // Counts every selected row, year and month rows included, so it can be larger than
    // SelectedRecordIds().size().
    return int(view->selectionModel()->selectedRows().size());
}

QList<int> SelectedRecordIds(const QTreeView* view)
{
    QList<int> ids;
    collectSelected(view, QModelIndex(), ids);
    return ids;
}

bool OpenEditor(TripEditBase& editor, RecordKind kind, const EditorRequest& request)
{
    editor.setMode(request.mode);
    editor.enableSingleRecordControls();
    PlaceLists places;
    std::optional<BookRecord> record;
    QString odometerStart;
    // A reading failure is shown under CantObtainData, and the editor is left unfilled and
    // unshown.
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            places = ReadPlaceLists(db, kind);
            // A record id takes precedence over startTripId. A new record with startTripId 0 keeps
            // odometerStart empty.
            if (request.recordId > 0)
                record = ReadRecord(db, kind, request.recordId);
            else if (request.startTripId > 0)
                odometerStart = StartOdometerFor(db, request.startTripId, request.vehicleId);
        }))
        return false;
    if (request.recordId > 0 && !record)
        return false; // deleted since it was shown or copied
    editor.fillPlaceLists(places);
    if (record) {
        // The return trip is built from the record as read, and adjust below still receives that
        // read record.
        editor.fillFromRecord(request.mode == EditMode::ReturnTrip ? ReturnTripOf(*record) : *record);
        // Editing keeps the record's own vehicle. A paste or return trip takes a positive
        // vehicleId instead.
        if (request.mode != EditMode::Edit && request.vehicleId > 0)
            editor.setVehicleId(request.vehicleId);
        if (request.adjust)
            request.adjust(*record);
    } else {
        editor.odometerStartField()->setText(odometerStart);
        // A new record starts with no driver or customer picked.
        editor.setDriverId(PickedId());
        editor.setCustomerId(PickedId());
        editor.setVehicleId(request.vehicleId);
    }
    return execModal(&editor) == QDialog::Accepted;
}

void RunMultiEdit(TripEditBase& editor, RecordKind kind, const QList<int>& ids,
                  const std::function<void()>& reload)
{
    editor.setMode(EditMode::MultiEdit);
    QStringList places;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { places = ReadAllPlaces(db, kind); }))
        return;
    editor.prepareMultiEdit(places);
    MultiEditResult result;
    // Captures result, ids and kind by reference, so it must be cleared before this function
    // returns.
    editor.setMultiEditSave([&](Database& db, const MultiEditChange& change) {
        result = ApplyMultiEdit(db, kind, ids, change, LongOperation::rowSteps());
    });
    const bool saved = execModal(&editor) == QDialog::Accepted;
    editor.setMultiEditSave(nullptr);
    if (!saved)
        return;
    // Told once everything is stored: a failure before would have stored none of it.
    for (const QString& warning : result.warnings)
        ShowWarning(warning);
    reload();
    // The log is written only when the change produced collision lines.
    if (!result.log.isEmpty())
        WriteCollisionLog(result.log);
}

QString WriteCollisionLog(const QStringList& lines)
{
    return WriteExport(nullptr, CollisionLogName(),
                       [&lines](QIODevice& file) { WriteCollisionLines(file, lines); },
                       {ExportOpens::File, LangKey{"Dialogs", "dlgRBECollidingDriversLogSaved"},
                        LangKey{"Dialogs", "CantObtainData"}});
}

} // namespace Trips
