/*
 * Reads the figures for a vehicle's fuel estimate and turns them into the three label texts.
 * ReadFuelEstimate gets the average consumption from the refuelling module's odometer status. It
 * then takes the latest refuelling and the latest trip end from the database and derives the fuel
 * left and the range from them. EstimateTextsOf starts from the "?" texts of UnknownEstimateTexts.
 * It replaces only the labels the estimate has figures for, converted to the units in the
 * settings.
 */
#include "trips/TripEstimate.h"

#include <cmath>

#include <QLocale>
#include <QSqlQuery>

#include "core/DisplayUnits.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "refuelling/MainList.h"

namespace Trips
{

namespace
{

QString other(const char* key)
{
    return Preloz(QStringLiteral("Other"), QLatin1String(key));
}

// Two decimals, the locale's separator, no group separator.
QString number(double value)
{
    // Default locale; for example 1234.5 gives "1234.50" with a point, or "1234,50" where the
    // locale uses a comma.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

} // namespace

FuelEstimate ReadFuelEstimate(Database& db, int vehicleId)
{
    FuelEstimate estimate;
    const Refuelling::OdometerChange change = Refuelling::ReadLastOdometerChange(db, vehicleId);
    estimate.quickConsumption = Refuelling::ReadOdometerStatus(db, vehicleId, change).quickConsumption;
    // A zero nadrz stops the reading here, so only quickConsumption is filled and hasTrip stays
    // false.
    if (Scalar(db, QStringLiteral("SELECT nadrz FROM auta WHERE id=?"), {vehicleId}).toInt() == 0) {
        estimate.tankMissing = true;
        return estimate;
    }
    int lastRefuelOdometer = 0;
    double litres = 0;
    QSqlQuery refuel = Exec(db,
                            QStringLiteral("SELECT FIRST 1 tachometr, litru FROM tankovani WHERE aid=? "
                                           "ORDER BY datum DESC, tachometr DESC"),
                            {vehicleId});
    // Without any refuelling both stay 0: the fuel comes out negative and is raised to 0 below.
    if (refuel.next()) {
        lastRefuelOdometer = refuel.value(0).toInt();
        // Whole litres, halves to the even number.
        litres = std::nearbyint(refuel.value(1).toDouble());
    }
    const int lastTripOdometer =
        Scalar(db,
               QStringLiteral(
                   "SELECT FIRST 1 tachometr_cil FROM jizdy WHERE aid=? ORDER BY datum_prijezdu DESC"),
               {vehicleId})
            .toInt();
    // No trip, or a trip end of 0, leaves the estimate with the consumption alone.
    if (lastTripOdometer <= 0)
        return estimate;
    estimate.hasTrip = true;
    double remaining = litres;
    // Example: refuelled 40 l at 10000 km, last trip ends at 10300, 6.0 l/100 km: 40 − 300 × 6 /
    // 100 = 22 l. A trip end at or below the refuelling odometer keeps the full 40.
    if (lastTripOdometer > lastRefuelOdometer)
        remaining = litres - (lastTripOdometer - lastRefuelOdometer) * estimate.quickConsumption / 100;
    estimate.remainingFuel = std::max(0.0, remaining);
    // Example: 22 l at 6.0 l/100 km gives 22 × 100 / 6 ≈ 366.67 km; a zero consumption leaves
    // range empty.
    if (estimate.quickConsumption > 0)
        estimate.range = estimate.remainingFuel * 100 / estimate.quickConsumption;
    return estimate;
}

EstimateTexts UnknownEstimateTexts()
{
    return {other("AverageCons") + QStringLiteral(": ?"),
            other("EstTankRemainingFuel") + QStringLiteral(" ?"),
            other("EstDistanceTankRemainingFuel") + QStringLiteral(" ?")};
}

EstimateTexts EstimateTextsOf(const FuelEstimate& estimate)
{
    // Starting from the unknown texts means each early return leaves the rest at "?".
    EstimateTexts texts = UnknownEstimateTexts();
    if (estimate.tankMissing)
        return texts;
    // In the units of the settings, as the main list shows the same average.
    texts.consumption =
        other("AverageCons") + QStringLiteral(": ") + number(ConvertConsumption(estimate.quickConsumption));
    if (!estimate.hasTrip)
        return texts;
    texts.remainingFuel = other("EstTankRemainingFuel") + QLatin1Char(' ') +
                          number(ConvertVolume(estimate.remainingFuel)) + QLatin1Char(' ') +
                          Settings::Objem.read();
    // Tests whether a range exists, not its size, so a range of 0 km is still printed.
    if (estimate.range)
        texts.range = other("EstDistanceTankRemainingFuel") + QLatin1Char(' ') +
                      number(ConvertDistance(*estimate.range)) + QLatin1Char(' ') + Settings::Delka.read();
    return texts;
}

} // namespace Trips
