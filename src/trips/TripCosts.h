#pragma once

#include <optional>

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// The trip cost calculation without widgets: the checks of the typed fields, the costs and the
// summary's fifteen lines.
namespace Trips
{

// The calculator's fields as typed; their numbers are read as every typed number is.
struct TripCostFields {
    QString distance;      // of one ride
    QString rides;         // whole number
    QString passengers;    // whole number
    QString otherCosts;    // in the currency
    QString consumption;   // per 100 distance units
    QString pricePerLitre; // per volume unit
    QString from = {};
    QString over = {};
    QString to = {};
};

// The calculator's text of `key`: all of them are in the language file's "Dialogs" section.
QString TripCostText(const char* key);

enum class TripCostField { Distance, Rides, Passengers, OtherCosts, Consumption, PricePerLitre };

// The unit labels and the moment the summary names.
struct TripCostUnits {
    QString distance;    // [lokalizace] Delka
    QString volume;      // [lokalizace] Objem
    QString currency;    // [lokalizace] Mena, the locale's currency without it
    QString consumption; // the consumption unit of the settings
    QDateTime createdOn;
};
// The units of the settings and the current moment.
TripCostUnits CurrentTripCostUnits();

struct TripCostResult {
    // The fields with a blank rides and passengers count filled with "1", blank other costs "0".
    TripCostFields fields;
    // The field of the first failed check and its message; none when the costs were computed.
    std::optional<TripCostField> failedField;
    QString message;
    QStringList lines; // the summary, when no check failed
    double totalPrice = 0;
    double passengerPrice = 0;
};

// Checks the fields in order (distance, blanks filled, consumption, price, then each field must
// read as a number, with at least one passenger) and computes the total distance, the fuel, its
// cost, the total price and the price per passenger.
TripCostResult CalculateTripCosts(const TripCostFields& typed, const TripCostUnits& units,
                                  const QLocale& locale = QLocale());

} // namespace Trips
