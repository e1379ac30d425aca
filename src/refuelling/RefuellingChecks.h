#pragma once

#include <optional>
#include <variant>
#include <vector>

#include <QDate>
#include <QString>
#include <QVariantList>

#include "refuelling/RefuellingCourse.h"
#include "store/Database.h"

class Ini;

// The checks a refuelling passes before the editor closes with OK, without widgets: the fields'
// own checks with the tank volume, the trip book's bounds of the odometer, the look-up of the
// chosen names' ids, and the neighbouring refuellings. The editor runs them in this order and
// shows what they report; the write takes the figures the first checked, and once the refuelling
// is stored the editor remembers its values. Database reads throw DatabaseError.
namespace Refuelling
{

// A field the editor makes bold and focuses when its check fails.
enum class EntryField { Date, Odometer, TotalPrice, Volume, PricePerVolume };

// A message of section "Dialogs" with the texts of its placeholders.
struct CheckMessage {
    QString key;
    QStringList args;

    QString text() const; // looked up and filled
};

struct FieldFailure {
    EntryField field;
    CheckMessage message;
};

// The editor's fields as typed.
struct EntryTexts {
    QDate date;
    QString odometer;
    QString totalPrice;
    QString volume; // in the display volume unit
    QString pricePerVolume;
    // The full figures behind a computed volume and price per unit (see StoredValue); none for
    // typed ones.
    std::optional<double> exactVolume = std::nullopt;
    std::optional<double> exactPricePerVolume = std::nullopt;
};

// What an entry is checked against besides its own fields.
struct EntryLimits {
    QDate today;
    int tankVolume = 0;         // litres; 0 when unknown
    bool refuseOverTank = true; // a volume over the tank refuses the entry, else only warns
};

// An entry whose fields passed: each read once, as its column stores it.
struct CheckedEntry {
    QDate date;
    int odometer = 0;
    double totalPrice = 0;
    double volume = 0;         // litres, from the full figure of a computed one
    double pricePerVolume = 0; // per litre, likewise
    bool overTank = false;     // more than a known tank holds, which only warns
};

// The checks of an entry's fields, each field read once, in their order: a date after today;
// a blank odometer, total price, volume and price per unit; a text that is no number, a
// negative number or no volume at all; a value its column cannot hold ("dlgRefValueOutOfRange",
// in the typed unit); then a volume over a known tank ("dlgRefWrongRefueling", or overTank where
// that only warns). The first failure with the field to make bold and focus, or the checked entry.
std::variant<CheckedEntry, FieldFailure> CheckEntry(const EntryTexts& entry, const EntryLimits& limits);

// The odometer's bounds from the vehicle's trips around the date, counting trips from the last
// odometer replacement on (a null date: every trip). No trip before: lower 0; no trip after:
// upper 2147483647.
struct OdometerBounds {
    static constexpr int kNoUpper = 2147483647;
    int lower = 0;
    int upper = kNoUpper;
};
OdometerBounds TripBookBounds(Database& db, int vehicleId, const QDate& date,
                              const QDate& lastOdometerChange);
// "dlgRefOdometerLogBookError" when the reading lies outside the bounds; a bound no trip sets is
// left out of the message.
std::optional<CheckMessage> CheckTripBook(const OdometerBounds& bounds, int odometer);

// The ids of the chosen fuel name, payment type and petrol station; 0 where the name has no row.
struct EntryIds {
    int fuel = 0;
    int payment = 0;
    int station = 0;
};
EntryIds LookUpEntryIds(Database& db, const QString& fuel, const QString& payment, const QString& station);

// Remembers the date, the odometer, the exchange rate (only when above 0) and a note that is not
// blank, for the editor's offers of the last used values ([tankovani], [PosledniTextyTankovani]):
// those of a refuelling that was stored, so an entry refused, failed or cancelled changes nothing.
// False when the settings file cannot be written.
[[nodiscard]] bool RememberEntry(Ini& ini, const QDate& date, int odometer, double exchangeRate,
                                 const QString& note);

// The neighbouring refuellings of the vehicle, counting those dated on or after the last
// odometer replacement: a new refuelling must not repeat a reading ("dlgRefOdometerExists"); a
// new or edited one must lie between its neighbours by date ("dlgRefOdometerDateExcluded").
// editedId: the refuelling being edited, which is not its own neighbour (0 for a new one).
// tripUpper is the upper bound the trip book left, kept when no later refuelling exists.
struct NeighbourInput {
    int vehicleId = 0;
    int editedId = 0;
    bool newRecord = true;
    QDate date;
    int odometer = 0;
    QDate lastOdometerChange; // null when none
    int newOdometerReading = 0;
    int tripUpper = 2147483647;
    QDate today;
};
std::optional<CheckMessage> CheckNeighbours(Database& db, const NeighbourInput& input);
// The same check over the vehicle's refuellings as the main list holds them (every refuelling of
// the vehicle, kept current with each change): the same answer without a statement, which on a
// long log sorts every refuelling of the vehicle twice.
std::optional<CheckMessage> CheckNeighbours(const Course& course, const NeighbourInput& input);

} // namespace Refuelling
