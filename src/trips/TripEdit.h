#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "store/Database.h"
#include "store/RowValues.h"

// The trip editor's record and its checks without widgets: what the editor holds, the checks a
// trip passes before it is written, in their order, and the write. Database reads and writes run
// in the caller's transaction and throw DatabaseError.
namespace Trips
{

// What an editor does on OK; the caption says it too, but two captions may read the same.
enum class EditMode { New, Copy, ReturnTrip, Edit, MultiEdit };

// The trip editor's caption of a mode, composed from the language file now.
QString TripEditCaption(EditMode mode);

// A message of section "Dialogs" with the texts of its placeholders.
struct TripMessage {
    QString key;
    QStringList args;

    QString text() const; // looked up and filled
};

// The message `key` whose arguments hold a route's via place at index `via` and end with the
// record's note: a blank via place is left out and the message told by the key's "NoVia" variant,
// so the route does not read "From -  - To"; a blank note is left out with its line, by the
// "NoNote" variant (after "NoVia" when both are blank).
TripMessage RouteMessage(const QString& key, QStringList args, qsizetype via);

// "dlgRBEOdometerRangeCollision" for the other record's columns odkud, pres, kam, ucel_jizdy,
// tachometr_start, tachometr_cil and poznamka as texts; a route without a via place and a record
// without a note are told without them.
TripMessage OdometerOverlapMessage(QStringList columns);

// What a trip and a trip document share as their editor holds them when OK is pressed (after
// blank odometers became "0").
struct RecordEntry {
    int id = 0; // the edited record
    int vehicleId = 0;
    std::optional<int> driverId;   // none: no driver
    std::optional<int> customerId; // none: no customer
    int odometerStart = 0;
    int odometerEnd = 0;
    QString from;
    QString over;
    QString to;
    QString purpose;
    int category = 1; // 0 private, 1 business
    QString note;
};

// The trip as the editor holds it when OK is pressed.
struct TripEntry : RecordEntry {
    QDateTime departure; // whole seconds
    QDateTime arrival;
};

// An id bound to a statement: NULL when there is none.
QVariant NullableId(const std::optional<int>& id);
// A moment cut to whole seconds, as the trips table keeps it.
QDateTime WholeSeconds(const QDateTime& moment);

struct CheckOptions {
    bool editing = false; // the trip's own row (entry.id) is no neighbour and no collision
    bool shift = false;   // skips the replacement, overlap, date-order and refuelling-log checks
    QDate today;          // the refuelling log's "no later refuelling"
};

// The checks of OK in their order (the odometer readings, the vehicle's last odometer
// replacement, the dates, the overlap with the vehicle's other trips, the order of dates, the
// driver's other trips in any vehicle and the refuelling log); the first failure, or none.
std::optional<TripMessage> CheckTrip(Database& db, const TripEntry& entry, const CheckOptions& options);

// Writes the row of a trip or a trip document into `table`: the columns both share, from the entry,
// and the record's own (`row`); inserted with a new id, or the row entry.id updated. Returns the id.
int WriteRecordRow(Database& db, const QString& table, const RecordEntry& entry, RowValues row, bool editing);

// Inserts the trip (a new id) or updates the row entry.id; every value bound. Returns the id.
int WriteTrip(Database& db, const TripEntry& entry, bool editing);

} // namespace Trips
