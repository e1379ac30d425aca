/*
 * Keeps the refuelling editor's three price fields consistent and derives its other suggested
 * values without touching widgets. ComputePrices first runs convert over the typed prices for a
 * foreign currency. It then derives the missing field with quotient or multiply, writes it rounded
 * by RoundPrice, and returns the unrounded figures beside the texts. LeavingPriceField picks which
 * of the three computations the filled fields call for. FidelityPoints applies per-station point
 * rules to a new refuelling, and the last functions read the remembered date, odometer and notes
 * from an Ini.
 */
#include "refuelling/RefuellingEntry.h"

#include <cmath>

#include <QLocale>

#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/FieldText.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "refuelling/Refuellings.h"

namespace Refuelling
{

namespace
{

constexpr int kTotalDecimals = 2;

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// A failed conversion keeps the typed text in text and names its message in failure; exact is set
// only when a conversion actually happened.
struct Converted {
    QString text;
    std::optional<LangKey> failure;
    std::optional<double> exact; // the converted value before it was cut
};

// The field's value in the program's currency, cut to `decimals` decimals.
Converted convert(const QString& text, const ForeignCurrency& currency, int decimals)
{
    // Without a foreign currency the text passes through untouched and no exact figure is
    // reported, so callers fall back to the typed value.
    if (!currency.active)
        return {text, std::nullopt, std::nullopt};
    const std::optional<double> rate = ReadTypedNumber(currency.rate);
    // A missing, zero or negative rate is rejected before the field is read, so a bad rate reports
    // its own message rather than a data message.
    if (!rate || *rate <= 0)
        return {text, LangKey{"Dialogs", "dlgRefNoXChangeRate"}, std::nullopt};
    const std::optional<double> value = ReadTypedNumber(text);
    if (!value || *value <= 0)
        return {text, LangKey{"Dialogs", "dlgRefReqDataForConv"}, std::nullopt};
    // For example, 10 typed at a rate of 25.5 gives 255; only the text is cut to `decimals`, and
    // the uncut product is kept in exact.
    const double converted = *value * *rate;
    return {FormatGeneral(TruncateToDecimals(converted, decimals)), std::nullopt, converted};
}

// The quotient; none when it cannot be computed.
std::optional<double> quotient(std::optional<double> dividend, std::optional<double> divisor)
{
    if (!dividend || !divisor || *divisor == 0)
        return std::nullopt;
    const double result = *dividend / *divisor;
    // A huge dividend over a tiny divisor can overflow to infinity; that counts as no result, so
    // the field is left blank rather than showing inf.
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

std::optional<double> rounded(std::optional<double> value, int decimals)
{
    if (!value)
        return std::nullopt;
    return RoundPrice(*value, decimals);
}

std::optional<double> multiply(const QString& x, const QString& y, int decimals)
{
    const std::optional<double> a = ReadTypedNumber(x);
    const std::optional<double> b = ReadTypedNumber(y);
    if (!a || !b)
        return std::nullopt;
    const double product = *a * *b;
    if (!std::isfinite(product))
        return std::nullopt;
    return RoundPrice(product, decimals);
}

QString shown(const std::optional<double>& value)
{
    return value ? FormatGeneral(*value) : QString();
}

} // namespace

double RoundPrice(double x, int decimals)
{
    // Long double keeps the scaled product from losing the digit that decides the rounding.
    // nearbyintl rounds in the current mode, normally to nearest with halves to even: 0.125 with 2
    // decimals gives 12.5, then 12, then 0.12.
    const long double scale = std::pow(10.0L, decimals);
    return static_cast<double>(std::nearbyintl(static_cast<long double>(x) * scale) / scale);
}

ComputedPrices ComputePrices(Computation computation, const PriceTexts& prices,
                             const ForeignCurrency& currency, int decimals)
{
    // The output starts as a copy of the typed texts, so a field the chosen computation does not
    // write stays as typed.
    ComputedPrices out{prices, {}, std::nullopt, std::nullopt};
    PriceTexts& p = out.texts;
    // On a failed conversion the field keeps its typed text, and the message is appended in the
    // order the conversions ran.
    const auto take = [&out](const Converted& converted, QString& field) {
        field = converted.text;
        if (converted.failure)
            out.messages << *converted.failure;
    };
    // The price per unit as the computation uses it: converted and rounded, its full figure kept.
    const auto roundedPricePerVolume = [&] {
        const Converted converted = convert(p.pricePerVolume, currency, decimals);
        take(converted, p.pricePerVolume);
        if (const std::optional<double> value = ReadTypedNumber(p.pricePerVolume)) {
            out.exactPricePerVolume = converted.exact.value_or(*value);
            p.pricePerVolume = FormatGeneral(RoundPrice(*value, decimals));
        }
    };
    switch (computation) {
    case Computation::PricePerVolume:
        // Only the total is converted here; the volume is not a price, so it never goes through
        // the exchange rate.
        take(convert(p.total, currency, kTotalDecimals), p.total);
        // For example, a total of 1000 over 40 gives 25, which is written as 25 after rounding.
        out.exactPricePerVolume = quotient(ReadTypedNumber(p.total), ReadTypedNumber(p.volume));
        p.pricePerVolume = shown(rounded(out.exactPricePerVolume, decimals));
        break;
    case Computation::Volume:
        take(convert(p.total, currency, kTotalDecimals), p.total);
        roundedPricePerVolume();
        // The exact volume uses the full price but the shown one uses the rounded price: 100 at a
        // typed 3.3333 with 2 decimals gives an exact 30.0003, while 100 / 3.33 shows as 30.03.
        out.exactVolume = quotient(ReadTypedNumber(p.total), out.exactPricePerVolume);
        // Shown as the total over the price per unit as shown.
        p.volume =
            shown(rounded(quotient(ReadTypedNumber(p.total), ReadTypedNumber(p.pricePerVolume)), decimals));
        // A blank shown volume means nothing could be computed, so no exact figure may stand
        // behind it.
        if (p.volume.isEmpty())
            out.exactVolume.reset();
        break;
    case Computation::Total:
        roundedPricePerVolume();
        // The product is of the rounded shown price and the typed volume, so the total matches
        // what the user sees in the two other fields.
        p.total = shown(multiply(p.pricePerVolume, p.volume, decimals));
        break;
    }
    return out;
}

LeaveDecision LeavingPriceField(const PriceTexts& prices)
{
    const bool total = ReadTypedNumber(prices.total).has_value();
    const bool volume = ReadTypedNumber(prices.volume).has_value();
    const bool perVolume = ReadTypedNumber(prices.pricePerVolume).has_value();
    // The checks run from most to fewest filled fields, so three readable numbers offer the choice
    // before any pair computes. With only a total and a volume, the price per unit is computed.
    if (total && volume && perVolume)
        return {LeaveAction::OfferChoice, Computation::Total};
    if (volume && perVolume)
        return {LeaveAction::Compute, Computation::Total};
    if (total && volume)
        return {LeaveAction::Compute, Computation::PricePerVolume};
    if (total && perVolume)
        return {LeaveAction::Compute, Computation::Volume};
    return {};
}

QString FidelityPoints(const PointsInput& in)
{
    // When points are off, the field is disabled or no volume is typed, the current text is
    // returned so an entered value is not overwritten.
    if (!in.usePoints || !in.fieldEnabled || blank(in.volume))
        return in.current;
    // The programmes count litres, whatever unit the volume is typed in.
    const double volume = VolumeFromShown(ReadTypedNumber(in.volume).value_or(0));
    const QString station = in.station.toLower();
    const QString fuel = in.fuel.toLower();
    // Points are truncated toward zero: 45.7 litres gives 45.
    const auto points = [](double value) { return QString::number(static_cast<qint64>(std::trunc(value))); };

    if (station == QLatin1String("shell")) {
        // At this station a fuel outside the listed ones earns 0 points. The fuel list is compared
        // in lower case, but the Sunday exclusion compares the exact typed name.
        QString written = QStringLiteral("0");
        if (QStringList{"shell fuelsave 95", "natural 95", "shell fuelsave diesel", "diesel"}.contains(fuel))
            written = points(volume);
        else if (QStringList{"shell v-power 95", "shell v-power diesel"}.contains(fuel))
            written = points(volume * 2);
        else if (fuel == QLatin1String("shell v-power racing 100"))
            written = points(volume * 3);
        // Sundays count twice, except for the two economy fuels (named exactly so).
        if (in.date.dayOfWeek() == Qt::Sunday && in.fuel != QLatin1String("Shell FuelSave 95") &&
            in.fuel != QLatin1String("Shell FuelSave Diesel"))
            written = QString::number(written.toLongLong() * 2);
        return written;
    }
    if (station == QLatin1String("mol")) {
        if (QStringList{"evo 95", "natural 95", "evo diesel", "diesel"}.contains(fuel))
            return points(volume);
        if (QStringList{"evo 100 plus", "evo diesel plus"}.contains(fuel))
            return points(volume * 3);
        return QStringLiteral("0");
    }
    if (station == QLatin1String("benzina")) {
        const std::optional<double> total = ReadTypedNumber(in.total);
        if (!total)
            return in.current;
        // The total is truncated before the integer division: a total of 1000.9 gives 1000 / 3,
        // which is 333.
        return QString::number(static_cast<qint64>(std::trunc(*total)) / 3);
    }
    // For any station without a rule the field is cleared rather than kept.
    return QString();
}

QString NoChangeText()
{
    return QStringLiteral("<< ") + Preloz("Other", "DontChange") + QStringLiteral(" >>");
}

QDate LastUsedDate(const Ini& ini, const QDate& today)
{
    // The date was written with the separator of its day, stored beside it.
    const QDate date =
        DateFormat::ParseShortDate(Settings::Naposledy.read(ini), Settings::NaposledyOddelData.read(ini));
    // An unreadable or missing date falls back to the caller's today, so the editor always starts
    // with a valid date.
    return date.isValid() ? date : today;
}

QString LastUsedOdometer(const Ini& ini)
{
    return QString::number(Settings::NaposledyTacho.read(ini));
}

QStringList RememberedNotes(const Ini& ini)
{
    return ini.ReadSection(QStringLiteral("PosledniTextyTankovani"));
}

QString RememberedNote(const Ini& ini, const QString& key)
{
    return ini.ReadString(QStringLiteral("PosledniTextyTankovani"), key, QStringLiteral("-read error-"));
}

} // namespace Refuelling
