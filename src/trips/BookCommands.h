#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "trips/BookRecords.h"
#include "trips/TripBook.h"
#include "trips/TripEdit.h"

class QTreeView;
class TripEditBase;

// The commands both books run through their editors: one record (new, edit, paste, return
// trip) and several at once (multiple edit), and what they read from the books' views.
namespace Trips
{

// The row of a view's current index (a year or month row too), or nullptr.
const TJizda* FocusedRow(const QTreeView* view);
// How many rows of the view are selected.
int SelectedRowCount(const QTreeView* view);
// The records selected in the view, in the order it shows them; year and month rows skipped.
QList<int> SelectedRecordIds(const QTreeView* view);

// What an editor for one record is opened with.
struct EditorRequest {
    EditMode mode = EditMode::New;
    int recordId = 0;  // the record read (edit, paste, return trip); 0 for a new record
    int vehicleId = 0; // the editor's vehicle; 0 or less takes the record's own vehicle
    // A new trip's starting odometer is this trip's arrival odometer, read with the place lists,
    // when that trip is of `vehicleId`; 0 (or a month row's id) leaves it empty.
    int startTripId = 0;
    // After the editor is filled from the record (as read, before a return trip is made of it).
    std::function<void(const BookRecord& read)> adjust;
};

// Fills the editor (place lists, the record or the values of a new one, every control enabled)
// and shows it. False when it was cancelled, when reading failed (shown) or the record is gone.
bool OpenEditor(TripEditBase& editor, RecordKind kind, const EditorRequest& request);

// The multiple edit of the records: the editor with don't-change entries; its OK applies the
// change to every record as one unit, as long work of the editor (a failure or a stop changes no
// record and keeps the editor open with its input). Once stored, the collisions are told, the
// window reloaded and the collision log written.
void RunMultiEdit(TripEditBase& editor, RecordKind kind, const QList<int>& ids,
                  const std::function<void()>& reload);

// Writes the collision log into the export folder as an export is written, then tells the user and
// opens it. A failure is shown and opens nothing. Returns the file written, empty after a
// failure or a stop.
QString WriteCollisionLog(const QStringList& lines);

} // namespace Trips
