/*
 * Turns the trip cost calculator's typed fields into a result: blank checks with defaults, then
 * locale-aware number reading, then the fuel and price arithmetic and a text summary.
 * CalculateTripCosts runs CheckBlanks on its own copy of the fields and then ReadNumbers, stopping
 * at the first failure and reporting its field and message. The filled-in copy is what the result
 * and the summary show. All texts come from the "Dialogs" section of the language file.
 */
#include "trips/TripCosts.h"

#include <type_traits>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DisplayUnits.h"
#include "core/FieldText.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "output/TextExport.h"

namespace Trips
{

namespace
{

// The separator line between the summary's blocks.
const QString kDashes = QString(26, QLatin1Char('-'));

// The first check a field fails, and its message.
struct FieldFailure {
    TripCostField field;
    QString message;
};

// The typed fields read as numbers.
struct TripNumbers {
    double distance = 0;
    int rides = 0;
    int passengers = 0;
    double otherCosts = 0;
    double consumption = 0;
    double pricePerLitre = 0;
};

// The fields that must not be blank; blank counts and other costs are filled in meanwhile.
std::optional<FieldFailure> CheckBlanks(TripCostFields& f, const TripCostUnits& units)
{
    // The order decides which failure is reported when several fields are blank: distance, then
    // consumption, then price. Defaults for rides, passengers and other costs are written before
    // the consumption check, so they stay filled even when a later check fails.
    if (f.distance.trimmed().isEmpty())
        return FieldFailure{TripCostField::Distance, TripCostText("dlgTCNoDistance")};
    if (f.rides.trimmed().isEmpty())
        f.rides = QStringLiteral("1");
    if (f.passengers.trimmed().isEmpty())
        f.passengers = QStringLiteral("1");
    if (f.otherCosts.trimmed().isEmpty())
        f.otherCosts = QStringLiteral("0");
    if (f.consumption.trimmed().isEmpty())
        return FieldFailure{TripCostField::Consumption, TripCostText("dlgTCNoAverConsumption")};
    // The message names the volume unit after the text, as in "... l." for litres.
    if (f.pricePerLitre.trimmed().isEmpty())
        return FieldFailure{TripCostField::PricePerLitre, TripCostText("dlgTCNoFuelPrice") +
                                                              QLatin1Char(' ') + units.volume +
                                                              QLatin1Char('.')};
    return std::nullopt;
}

// A field that does not read as a number (a separator alone, two separators pasted) fails its own
// check, and so do no passengers: the price per passenger divides by them. Other values, a
// negative count too, are used as entered.
std::optional<FieldFailure> ReadNumbers(const TripCostFields& f, const QLocale& locale, TripNumbers& numbers)
{
    // A count reads as a whole number, any other field as a decimal one.
    const auto read = [&](TripCostField field, const QString& text,
                          auto& into) -> std::optional<FieldFailure> {
        using Number = std::remove_reference_t<decltype(into)>;
        std::optional<Number> value;
        // The choice follows the target's type: int fields use ReadTypedWholeNumber, double fields
        // ReadTypedNumber, both with a sign allowed and in the given locale.
        if constexpr (std::is_integral_v<Number>)
            value = ReadTypedWholeNumber(text, TypedSign::Allowed, locale);
        else
            value = ReadTypedNumber(text, TypedSign::Allowed, locale);
        if (!value)
            return FieldFailure{field, FillPlaceholders(TripCostText("dlgTCNotANumber"), {text})};
        into = *value;
        return std::nullopt;
    };
    if (auto failed = read(TripCostField::Distance, f.distance, numbers.distance))
        return failed;
    if (auto failed = read(TripCostField::Rides, f.rides, numbers.rides))
        return failed;
    if (auto failed = read(TripCostField::Passengers, f.passengers, numbers.passengers))
        return failed;
    // Checked right after reading, before the other costs, so a count of 0 or below is reported
    // even when a later field would fail too.
    if (numbers.passengers <= 0)
        return FieldFailure{TripCostField::Passengers, TripCostText("dlgTCNoPassengers")};
    if (auto failed = read(TripCostField::OtherCosts, f.otherCosts, numbers.otherCosts))
        return failed;
    if (auto failed = read(TripCostField::Consumption, f.consumption, numbers.consumption))
        return failed;
    // Its empty optional on success ends the checks with no failure.
    return read(TripCostField::PricePerLitre, f.pricePerLitre, numbers.pricePerLitre);
}

// The summary's fifteen lines.
QStringList SummaryLines(const TripCostResult& result, double totalDistance, const TripCostUnits& units,
                         const QLocale& locale)
{
    const TripCostFields& f = result.fields;
    QLocale plain = locale;
    // Money gets two decimals and no group separator: 1234.5 becomes "1234.50" and the currency in
    // a locale with a decimal point. Typed fields are echoed as typed.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto money = [&](double value) {
        return plain.toString(value, 'f', 2) + QLatin1Char(' ') + units.currency;
    };

    QString title = TripCostText("dlgTCApproxTripCosts");
    // The route is added only when both from and to are filled; over goes between them, as in "A >
    // B > C".
    if (!f.from.trimmed().isEmpty() && !f.to.trimmed().isEmpty()) {
        title += QLatin1Char(' ') + f.from;
        if (!f.over.trimmed().isEmpty())
            title += QStringLiteral(" > ") + f.over;
        title += QStringLiteral(" > ") + f.to;
    }
    const QString space = QStringLiteral(" ");
    return {
        title,
        kDashes,
        TripCostText("dlgTCDistance") + space + f.distance + space + units.distance + QStringLiteral(" (") +
            TripCostText("dlgTCTotal") + space + FormatGeneral(totalDistance, locale) + space +
            units.distance + QLatin1Char(')'),
        TripCostText("dlgTCNumberOfRides") + space + f.rides,
        TripCostText("dlgTCNumberOfPassengers") + space + f.passengers,
        TripCostText("dlgTCOtherExpenditures") + space + f.otherCosts + space + units.currency,
        QString(),
        TripCostText("dlgTCTotalPrice") + space + money(result.totalPrice),
        TripCostText("dlgTC1PassengerPrice") + space + money(result.passengerPrice),
        kDashes,
        TripCostText("dlgTCInitialData") + QLatin1Char(':'),
        TripCostText("dlgTCAverConsumption") + space + f.consumption + space + units.consumption,
        TripCostText("dlgTCAverFuelPrice") + QLatin1Char('/') + units.volume + QStringLiteral(": ") +
            f.pricePerLitre + space + units.currency,
        kDashes,
        CreatedWithVersionText(units.createdOn),
    };
}

} // namespace

QString TripCostText(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QLatin1String(key));
}

TripCostUnits CurrentTripCostUnits()
{
    // Read anew on each call, so createdOn is the moment of the call and the units are those
    // currently set.
    return {Settings::Delka.read(), Settings::Objem.read(), Settings::CurrencySymbol(settings()),
            ConsumptionUnitLabel(), Now()};
}

TripCostResult CalculateTripCosts(const TripCostFields& typed, const TripCostUnits& units,
                                  const QLocale& locale)
{
    TripCostResult result;
    result.fields = typed;
    TripNumbers numbers;
    std::optional<FieldFailure> failed = CheckBlanks(result.fields, units);
    if (!failed)
        failed = ReadNumbers(result.fields, locale, numbers);
    if (failed) {
        result.failedField = failed->field;
        result.message = failed->message;
        return result;
    }

    // Rides are used as read, so 0 rides gives no distance and no fuel cost. Distance 120 with 2
    // rides gives 240.
    const double totalDistance = numbers.distance * numbers.rides;
    // The fuel in the volume unit for the distance and consumption in theirs (in litres per
    // 100 km all three as typed).
    const double fuel =
        ConvertVolume(ConsumptionFromShown(numbers.consumption) * DistanceFromShown(totalDistance) / 100);
    const double fuelCost = numbers.pricePerLitre * fuel;
    // At a price of 40, 15.6 costs 624, and other costs of 100 make 724. Over 2 passengers that is
    // 362 each. ReadNumbers has made sure the passenger count is above 0.
    result.totalPrice = numbers.otherCosts + fuelCost;
    result.passengerPrice = result.totalPrice / numbers.passengers;
    // The summary lines are built only on success; a failed result returns earlier with them
    // empty.
    result.lines = SummaryLines(result, totalDistance, units, locale);
    return result;
}

} // namespace Trips
