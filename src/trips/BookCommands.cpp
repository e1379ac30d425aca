#include "trips/BookCommands.h"

#include <algorithm>
#include <exception>

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeView>

#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "trips/BookWindowParts.h"
#include "trips/TripBookModels.h"
#include "trips/TripEditBase.h"

namespace Trips
{

namespace
{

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
    if (!InTransaction("CantObtainData", [&](Database& db) {
            places = ReadPlaceLists(db, kind);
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
        editor.fillFromRecord(request.mode == EditMode::ReturnTrip ? ReturnTripOf(*record) : *record);
        if (request.mode != EditMode::Edit && request.vehicleId > 0)
            editor.setVehicleId(request.vehicleId);
        if (request.adjust)
            request.adjust(*record);
    } else {
        editor.odometerStartField()->setText(odometerStart);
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
    if (!InTransaction("CantObtainData", [&](Database& db) { places = ReadAllPlaces(db, kind); }))
        return;
    editor.prepareMultiEdit(places);
    if (execModal(&editor) != QDialog::Accepted)
        return;
    const MultiEditChange change = editor.multiEditChange();
    QString newDriverName;
    if (!InTransaction("CantObtainData",
                       [&](Database& db) { newDriverName = DriverName(db, change.driverId); }))
        return;
    MultiEditResult result;
    const MultiEditReporter reporter{
        [](const QString& warning) { ShowWarning(warning); },
        [](const std::exception& e) { ShowStandardError(QStringLiteral("CantObtainData"), e); }};
    try {
        result = ApplyMultiEdit(Database::main(), kind, ids, change, newDriverName, reporter);
    } catch (const std::exception& e) {
        // The records changed before stay changed: the window shows them.
        ShowStandardError(QStringLiteral("CantSaveData"), e);
        reload();
        return;
    }
    reload();
    if (!result.log.isEmpty())
        WriteCollisionLog(result.log);
}

} // namespace Trips
