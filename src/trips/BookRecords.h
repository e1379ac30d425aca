#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

#include "core/LongOperation.h"
#include "core/PickedId.h"
#include "output/ExportFiles.h"
#include "store/Database.h"
#include "store/RowValues.h"
#include "trips/TripBook.h"

// What the commands of both books (the trips and the trip documents) read and write without
// widgets: one record for an editor, the place lists the editors offer, the return trip, the
// record copied for Paste, and the multiple edit with its driver collision test and the file of
// its log. Every
// value is bound; the reads run in the caller's transaction and throw DatabaseError.
namespace Trips
{

// One record as an editor shows it. A document keeps its issue time in `departure`, its arrival
// stays invalid.
struct BookRecord {
    int id = 0;
    int vehicleId = 0;
    QDateTime departure;
    QDateTime arrival;
    qint64 evidenceNo = 0; // documents only
    int odometerStart = 0;
    int odometerEnd = 0;
    QString from;
    QString over;
    QString to;
    QString purpose;
    QString note;
    int category = -1; // typ_jizdy, -1 when not set
    int driverId = 0;  // 0 without a driver
    QString driverName;
    int customerId = 0; // 0 without a customer
    QString customerName;
};

// The record with this id, or none when it is not (or no longer) there.
std::optional<BookRecord> ReadRecord(Database& db, RecordKind kind, int id);

// A new trip's starting odometer: the arrival odometer of the trip `tripId` when that trip is
// of the vehicle the new one is for; empty when it is not, or there is no such trip (a month
// row's id 0).
QString StartOdometerFor(Database& db, int tripId, int vehicleId);

// The trip back: it departs when the source arrives and takes as long, its odometer goes on
// from the source's arrival by the same distance, from and to are swapped; the rest stays.
BookRecord ReturnTripOf(const BookRecord& source);

// The places offered by the three place lists of an editor. Trips: each list the distinct
// values of its own column over all vehicles; documents: one list of every from, over and to
// value, each once, for all three.
struct PlaceLists {
    QStringList from;
    QStringList over;
    QStringList to;
};
PlaceLists ReadPlaceLists(Database& db, RecordKind kind);
// The one list of a multiple edit: every from, over and to value, each once.
QStringList ReadAllPlaces(Database& db, RecordKind kind);

// A multiple edit's changes: a field left at the don't-change entry is none.
struct MultiEditChange {
    std::optional<QString> from;
    std::optional<QString> over;
    std::optional<QString> to;
    int categoryIndex = 0; // 0: unchanged; 1 private, 2 business
    PickedId driverId = PickedId::unchanged();
    PickedId customerId = PickedId::unchanged();
    std::optional<QString> purpose;
    std::optional<QString> note;
};

// The columns a multiple edit writes into one record: the set ones only (the driver only with
// `withDriver`); empty when nothing is set.
RowValues MultiEditRow(const MultiEditChange& change, bool withDriver);

// Another record of the new driver, of any vehicle, at the same time as the edited record:
// trips whose periods overlap (one ending when the other departs is free), documents issued in
// the same second.
struct DriverCollision {
    QString currentDriver; // the edited record's driver: first name, blank, surname
    QString vehicle;       // the colliding record's
    QDateTime departure;   // its departure, or a document's issue time
    QDateTime arrival;     // invalid for a document
    QString from;
    QString over;
    QString to;
    QString purpose;
    QString note;
};
std::optional<DriverCollision> FindDriverCollision(Database& db, RecordKind kind, int recordId, int driverId);

// The warning of a collision and its line in the collision log, dates in the locale's format.
QString CollisionWarning(RecordKind kind, const DriverCollision& collision);
QString CollisionLogLine(RecordKind kind, const DriverCollision& collision, const QString& newDriver);

struct MultiEditResult {
    QStringList warnings; // one per record whose driver stayed for a collision, in the order edited
    QStringList log;      // the collision log's line of each of them
    int statements = 0;
};
// Applies the change to each record in the order given, as one unit: one transaction (the
// caller's when one runs) for the new driver's name, every collision test and every UPDATE, so
// a failure anywhere leaves every record as it was and throws its DatabaseError. A record whose
// new driver has another record at the time keeps its driver (the later records see the drivers
// given to the earlier ones) and gets its other changes. `progress` is told before each record.
MultiEditResult ApplyMultiEdit(Database& db, RecordKind kind, const QList<int>& ids,
                               const MultiEditChange& change,
                               const LongOperation::RowProgress& progress = {});

// The collision log's name in the export folder, and its text: its lines as UTF-8 with CR LF.
ExportName CollisionLogName();
void WriteCollisionLines(QIODevice& file, const QStringList& lines);

} // namespace Trips
