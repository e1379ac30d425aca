#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "store/Database.h"

// The trips driven on the fuel of one refuelling, without widgets: the time range from the
// refuelling to the next one and the trips in it, with their texts for the floating trip list.
// Reads in the running transaction, if any, and throws DatabaseError.
namespace Refuelling
{

// From the refuelling's date at midnight up to the next refuelling's date at midnight
// (included), or, after the vehicle's last refuelling, up to the end of today.
struct TripRange {
    QDateTime start;
    QDateTime end;
    bool endIncluded = true; // false: trips strictly before `end`
};

// The range of a refuelling of the vehicle. The next refuelling is the first one after it by
// date and odometer (then id), so a second refuelling of the same day counts as the next one.
// None when the vehicle has no such refuelling.
std::optional<TripRange> ReadTripRange(Database& db, int vehicleId, int refuellingId, const QDate& today);

struct RefuellingTrip {
    int id = 0;
    QDateTime departure; // invalid when not stored
    QDateTime arrival;
    QVariant start; // odometer readings; null when not stored
    QVariant end;
    QString from;
    QString to;
    QString via;
    QString driver;   // first name, blank, surname ("" and "" give a single blank)
    QString customer; // likewise
    QString purpose;
    QVariant type; // typ_jizdy
    QString note;
};

// The vehicle's trips that depart or arrive within the range, by departure (and on equal
// departures the higher starting odometer first).
QList<RefuellingTrip> ReadTrips(Database& db, int vehicleId, const TripRange& range);

// The list's columns: caption and width, which is also the column's least width.
struct TripColumn {
    QString caption;
    int width = 0;
};
QList<TripColumn> TripColumns();

// The short date and long time; the date alone at midnight.
QString TripTimeText(const QDateTime& time);
// The texts of a trip's row, one per column of TripColumns(). The distance is the difference of
// the stored odometer readings, never converted to the display unit.
QStringList TripRowTexts(const RefuellingTrip& trip);

} // namespace Refuelling
