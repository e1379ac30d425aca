#include "trips/TripCosts.h"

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

const QString kDashes = QString(26, QLatin1Char('-'));

} // namespace

QString TripCostText(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QLatin1String(key));
}

TripCostUnits CurrentTripCostUnits()
{
    return {Settings::Delka.read(), Settings::Objem.read(), Settings::CurrencySymbol(settings()),
            ConsumptionUnitLabel(), Now()};
}

TripCostResult CalculateTripCosts(const TripCostFields& typed, const TripCostUnits& units,
                                  const QLocale& locale)
{
    TripCostResult result;
    result.fields = typed;
    TripCostFields& f = result.fields;
    const auto fail = [&result](TripCostField field, const QString& message) {
        result.failedField = field;
        result.message = message;
        return result;
    };

    if (f.distance.trimmed().isEmpty())
        return fail(TripCostField::Distance, TripCostText("dlgTCNoDistance"));
    if (f.rides.trimmed().isEmpty())
        f.rides = QStringLiteral("1");
    if (f.passengers.trimmed().isEmpty())
        f.passengers = QStringLiteral("1");
    if (f.otherCosts.trimmed().isEmpty())
        f.otherCosts = QStringLiteral("0");
    if (f.consumption.trimmed().isEmpty())
        return fail(TripCostField::Consumption, TripCostText("dlgTCNoAverConsumption"));
    if (f.pricePerLitre.trimmed().isEmpty())
        return fail(TripCostField::PricePerLitre,
                    TripCostText("dlgTCNoFuelPrice") + QLatin1Char(' ') + units.volume + QLatin1Char('.'));

    // A field that does not read as a number (a separator alone, two separators pasted) fails
    // its own check, and so do no passengers: the price per passenger divides by them. Other
    // values, a negative count too, are used as entered.
    const auto decimal = [&](const QString& text) {
        return ReadTypedNumber(text, TypedSign::Allowed, locale);
    };
    const auto whole = [&](const QString& text) {
        return ReadTypedWholeNumber(text, TypedSign::Allowed, locale);
    };
    const auto notNumber = [&](const QString& text) {
        return FillPlaceholders(TripCostText("dlgTCNotANumber"), {text});
    };
    const std::optional<double> distance = decimal(f.distance);
    if (!distance)
        return fail(TripCostField::Distance, notNumber(f.distance));
    const std::optional<int> rides = whole(f.rides);
    if (!rides)
        return fail(TripCostField::Rides, notNumber(f.rides));
    const std::optional<int> passengers = whole(f.passengers);
    if (!passengers)
        return fail(TripCostField::Passengers, notNumber(f.passengers));
    if (*passengers <= 0)
        return fail(TripCostField::Passengers, TripCostText("dlgTCNoPassengers"));
    const std::optional<double> other = decimal(f.otherCosts);
    if (!other)
        return fail(TripCostField::OtherCosts, notNumber(f.otherCosts));
    const std::optional<double> consumption = decimal(f.consumption);
    if (!consumption)
        return fail(TripCostField::Consumption, notNumber(f.consumption));
    const std::optional<double> pricePerLitre = decimal(f.pricePerLitre);
    if (!pricePerLitre)
        return fail(TripCostField::PricePerLitre, notNumber(f.pricePerLitre));

    const double totalDistance = *distance * *rides;
    // The fuel in the volume unit for the distance and consumption in theirs (in litres per
    // 100 km all three as typed).
    const double fuel =
        ConvertVolume(ConsumptionFromShown(*consumption) * DistanceFromShown(totalDistance) / 100);
    const double fuelCost = *pricePerLitre * fuel;
    result.totalPrice = *other + fuelCost;
    result.passengerPrice = result.totalPrice / *passengers;

    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto money = [&](double value) {
        return plain.toString(value, 'f', 2) + QLatin1Char(' ') + units.currency;
    };

    QString title = TripCostText("dlgTCApproxTripCosts");
    if (!f.from.trimmed().isEmpty() && !f.to.trimmed().isEmpty()) {
        title += QLatin1Char(' ') + f.from;
        if (!f.over.trimmed().isEmpty())
            title += QStringLiteral(" > ") + f.over;
        title += QStringLiteral(" > ") + f.to;
    }
    const QString space = QStringLiteral(" ");
    result.lines = {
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
    return result;
}

} // namespace Trips
