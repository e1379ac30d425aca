#include "trips/TripCosts.h"

#include "core/AppContext.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "output/TextExport.h"

namespace Trips
{

namespace
{

QString dialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QLatin1String(key));
}

const QString kDashes = QString(26, QLatin1Char('-'));

} // namespace

TripCostUnits CurrentTripCostUnits()
{
    return {Settings::Delka.read(), Settings::Objem.read(), Settings::CurrencySymbol(settings()),
            appContext().ConsumptionUnitLabel, Now()};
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
        return fail(TripCostField::Distance, dialogs("dlgTCNoDistance"));
    if (f.rides.trimmed().isEmpty())
        f.rides = QStringLiteral("1");
    if (f.passengers.trimmed().isEmpty())
        f.passengers = QStringLiteral("1");
    if (f.otherCosts.trimmed().isEmpty())
        f.otherCosts = QStringLiteral("0");
    if (f.consumption.trimmed().isEmpty())
        return fail(TripCostField::Consumption, dialogs("dlgTCNoAverConsumption"));
    if (f.pricePerLitre.trimmed().isEmpty())
        return fail(TripCostField::PricePerLitre,
                    dialogs("dlgTCNoFuelPrice") + QLatin1Char(' ') + units.volume + QLatin1Char('.'));

    // A field that does not read as a number (a separator alone, two separators pasted) fails
    // its own check, and so do no passengers: the price per passenger divides by them.
    bool ok = true;
    const auto decimal = [&](const QString& text) { return ok ? locale.toDouble(text.trimmed(), &ok) : 0.0; };
    const auto whole = [&](const QString& text) { return ok ? locale.toInt(text.trimmed(), &ok) : 0; };
    const auto notNumber = [&](const QString& text) {
        return DelphiFormat(dialogs("dlgTCNotANumber"), {text});
    };
    const double distance = decimal(f.distance);
    if (!ok)
        return fail(TripCostField::Distance, notNumber(f.distance));
    const int rides = whole(f.rides);
    if (!ok || rides < 0)
        return fail(TripCostField::Rides, notNumber(f.rides));
    const int passengers = whole(f.passengers);
    if (!ok)
        return fail(TripCostField::Passengers, notNumber(f.passengers));
    if (passengers <= 0)
        return fail(TripCostField::Passengers, dialogs("dlgTCNoPassengers"));
    const double other = decimal(f.otherCosts);
    if (!ok)
        return fail(TripCostField::OtherCosts, notNumber(f.otherCosts));
    const double consumption = decimal(f.consumption);
    if (!ok)
        return fail(TripCostField::Consumption, notNumber(f.consumption));
    const double pricePerLitre = decimal(f.pricePerLitre);
    if (!ok)
        return fail(TripCostField::PricePerLitre, notNumber(f.pricePerLitre));

    const double totalDistance = distance * rides;
    const double fuel = consumption * totalDistance / 100;
    const float fuelCost = float(pricePerLitre * fuel);
    result.totalPrice = other + double(fuelCost);
    result.passengerPrice = result.totalPrice / passengers;

    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto money = [&](double value) {
        return plain.toString(value, 'f', 2) + QLatin1Char(' ') + units.currency;
    };

    QString title = dialogs("dlgTCApproxTripCosts");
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
        dialogs("dlgTCDistance") + space + f.distance + space + units.distance + QStringLiteral(" (") +
            dialogs("dlgTCTotal") + space + plain.toString(totalDistance, 'g', 15) + space + units.distance +
            QLatin1Char(')'),
        dialogs("dlgTCNumberOfRides") + space + f.rides,
        dialogs("dlgTCNumberOfPassengers") + space + f.passengers,
        dialogs("dlgTCOtherExpenditures") + space + f.otherCosts + space + units.currency,
        QString(),
        dialogs("dlgTCTotalPrice") + space + money(result.totalPrice),
        dialogs("dlgTC1PassengerPrice") + space + money(result.passengerPrice),
        kDashes,
        dialogs("dlgTCInitialData") + QLatin1Char(':'),
        dialogs("dlgTCAverConsumption") + space + f.consumption + space + units.consumption,
        dialogs("dlgTCAverFuelPrice") + QLatin1Char('/') + units.volume + QStringLiteral(": ") +
            f.pricePerLitre + space + units.currency,
        kDashes,
        CreatedWithText(units.createdOn) + QStringLiteral(" Vozlog v.") + VersionText(),
    };
    return result;
}

} // namespace Trips
