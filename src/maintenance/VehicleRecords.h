#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

class Database;

// The small per-vehicle record books without widgets: tyre changes (pneu), the one odometer
// replacement (vymena_tacho) and dated notes (poznamky). Every value is bound, every action runs
// in one transaction; everything throws DatabaseError.
namespace Maintenance
{

// --- tyre changes -----------------------------------------------------------------------------

inline constexpr int kTyreKinds = 3; // typ_pneu 0 universal, 1 summer, 2 winter

struct TyreChange {
    qint64 id = 0;
    QDate datum;
    qint64 tachometr = 0;
    int typPneu = 0; // as stored; a value outside 0..2 is kept as it is
    QString poznamka;
};

// A tyre change as typed: the odometer's reading (ReadTypedWholeNumber, no sign), the kind's index
// (none chosen stores universal tyres). None when the odometer is empty or no reading: Save then
// does nothing.
std::optional<TyreChange> TyreChangeEntry(const QDate& datum, const QString& odometer, int kind,
                                          const QString& note);

// The vehicle's tyre changes, oldest first.
QList<TyreChange> LoadTyreChanges(Database& db, int vehicleId);
// The change `id`; throws when it is gone.
TyreChange ReadTyreChange(Database& db, qint64 id);
// Updates the change `id`, or inserts a new one of the vehicle when `id` is 0. Throws
// DatabaseError also when the change `id` is gone.
void SaveTyreChange(Database& db, int vehicleId, qint64 id, const TyreChange& change);
void DeleteTyreChange(Database& db, qint64 id);
void DeleteAllTyreChanges(Database& db, int vehicleId);

// --- odometer replacement ---------------------------------------------------------------------

struct OdometerReplacement {
    QDate datum;
    qint64 tachoStare = 0; // the old odometer's last reading
    qint64 tachoNove = 0;  // the new odometer's first reading
};

// A replacement as typed: the two readings (ReadTypedWholeNumber, no sign). None when either
// reading is empty or no reading: Save then does nothing.
std::optional<OdometerReplacement> ReplacementEntry(const QDate& datum, const QString& oldReading,
                                                    const QString& newReading);

// The vehicle's replacement; false when it has none.
bool ReadOdometerReplacement(Database& db, int vehicleId, OdometerReplacement& replacement);

enum class ReplacementOutcome {
    Saved,
    FuelingConflict, // a refuelling after the day reads below the new odometer
    TripConflict,    // a trip departing from the start of the day reads below it
    FutureDate,      // the day lies after today: nothing written
};
// The step a failed save was at, for the operation named in the error text.
enum class ReplacementStep { Existence, Checks, Update, Insert };

// Writes the vehicle's one replacement (an update when it has one, else an insert) unless a later
// refuelling or trip contradicts the new reading (not tested with `skipChecks`) or the day lies
// after today. `step` tells where a DatabaseError came from.
ReplacementOutcome SaveOdometerReplacement(Database& db, int vehicleId,
                                           const OdometerReplacement& replacement, bool skipChecks,
                                           const QDate& today, ReplacementStep& step);
void DeleteOdometerReplacement(Database& db, int vehicleId);

// --- notes ------------------------------------------------------------------------------------

struct VehicleNote {
    qint64 id = 0;
    QDate datum;
    QString poznamka;
};

// The vehicle's notes, newest first.
QList<VehicleNote> LoadNotes(Database& db, int vehicleId);
// The notes containing the text regardless of case (the engine's upper-casing); the text is taken
// as typed, so % and _ keep their LIKE meaning. In the engine's order.
QList<VehicleNote> SearchNotes(Database& db, int vehicleId, const QString& text);
VehicleNote ReadNote(Database& db, qint64 id); // throws when it is gone
// Updates the note `id`, or inserts a new one of the vehicle when `id` is 0. Throws
// DatabaseError also when the note `id` is gone.
void SaveNote(Database& db, int vehicleId, qint64 id, const QDate& datum, const QString& text);
void DeleteNote(Database& db, qint64 id);

} // namespace Maintenance
