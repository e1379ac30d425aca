#include "core/DisplayUnits.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QLocale>

#include "core/AppContext.h"

namespace
{

struct Unit {
    double consumptionConstant;
    double volumeFactor;
    double distanceFactor;
    const char* label;
};

constexpr Unit kUnits[] = {
    {1, 1, 1, "l/100 km"},
    {282.4809363, 0.2199692483, 0.6213711922, "MPG (UK)"},
    {235.21458, 0.2641720524, 0.6213711922, "MPG (US)"},
};

double roundToSignificant(double value, int precision)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    // A whole number of at most `precision` digits (a distance in km, a count) is its own rounding;
    // the list formats one on every row, and the text round trip costs far more than the rest.
    static const auto powers = [] {
        std::array<double, 16> p{};
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = std::pow(10.0, double(i));
        return p;
    }();
    if (precision >= 0 && size_t(precision) < powers.size() && std::trunc(value) == value &&
        std::fabs(value) < powers[size_t(precision)])
        return value;
    // The decimal text of the rounded value read back: no binary drift from scaling by powers of ten.
    return QByteArray::number(value, 'e', precision - 1).toDouble();
}

// The default locale's number symbols, kept for this thread while that locale stays the default:
// a list formats two figures on every row, and QLocale's formatting of a double costs several
// times the plain one. With ASCII digits and a "-" sign, a locale's fixed-point text of a number
// below a thousand (no group separators) is the plain text with the locale's decimal point.
struct NumberSymbols {
    QLocale locale;
    bool plain = false;
    QChar point;
};

const NumberSymbols& numberSymbols()
{
    thread_local NumberSymbols symbols{QLocale::c(), true, QLatin1Char('.')};
    const QLocale current;
    if (current != symbols.locale) {
        const QString point = current.decimalPoint();
        symbols.locale = current;
        symbols.plain = current.zeroDigit() == QLatin1String("0") &&
                        current.negativeSign() == QLatin1String("-") && point.size() == 1;
        symbols.point = point.isEmpty() ? QLatin1Char('.') : point.at(0);
    }
    return symbols;
}

// The locale's fixed-point text of a number whose text stays below a thousand; null for another
// number or when the default locale's symbols are not plain.
QString plainFixed(double value, int decimals)
{
    const NumberSymbols& symbols = numberSymbols();
    if (!symbols.plain || !(std::fabs(value) < 1000))
        return {};
    QString text = QString::number(value, 'f', decimals);
    // Rounded up to a thousand, it would take a group separator.
    qsizetype whole = text.indexOf(QLatin1Char('.'));
    if (whole < 0)
        whole = text.size();
    if (whole - (text.startsWith(QLatin1Char('-')) ? 1 : 0) > 3)
        return {};
    if (symbols.point != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), symbols.point);
    return text;
}

} // namespace

void SetDisplayUnits(int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= int(std::size(kUnits)))
        unitIndex = 0;
    const Unit& unit = kUnits[unitIndex];
    AppContext& ctx = appContext();
    ctx.ConsumptionUnit = unitIndex;
    ctx.ConsumptionConstant = unit.consumptionConstant;
    ctx.VolumeFactor = unit.volumeFactor;
    ctx.DistanceFactor = unit.distanceFactor;
    ctx.ConsumptionUnitLabel = QString::fromLatin1(unit.label);
}

QString FormatNumber(double value, int precision, int decimals)
{
    const double rounded = roundToSignificant(value, precision);
    if (precision >= 3)
        if (QString text = plainFixed(rounded, decimals); !text.isNull())
            return text;
    const QLocale locale;
    if (std::isfinite(rounded) && std::fabs(rounded) >= std::pow(10.0, precision)) {
        // Too many digits before the decimal point: mantissa without trailing zeros, "E", exponent.
        QString text = locale.toString(rounded, 'e', precision - 1);
        const qsizetype e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
        QString mantissa = text.left(e);
        const QString point = locale.decimalPoint();
        if (mantissa.contains(point)) {
            while (mantissa.endsWith(locale.zeroDigit()))
                mantissa.chop(1);
            if (mantissa.endsWith(point))
                mantissa.chop(point.size());
        }
        const int exponent = QStringView(text).mid(e + 1).toString().remove(locale.positiveSign()).toInt();
        return mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    return locale.toString(rounded, 'f', decimals);
}

double ConvertDistance(double kilometres)
{
    return kilometres * appContext().DistanceFactor;
}

double ConvertVolume(double litres)
{
    return litres * appContext().VolumeFactor;
}

double ConvertPricePerVolume(double pricePerLitre)
{
    // A gallon holds 1 / VolumeFactor litres.
    return pricePerLitre / appContext().VolumeFactor;
}

double ConvertConsumption(double litresPer100km)
{
    const double constant = appContext().ConsumptionConstant;
    if (constant == 1)
        return litresPer100km;
    return litresPer100km <= 0 ? 0 : constant / litresPer100km;
}

int DistanceDecimals()
{
    return appContext().DistanceFactor != 1 ? 2 : 0;
}

double ShownDistance(double kilometres)
{
    if (appContext().DistanceFactor == 1)
        return kilometres;
    return RoundDecimals(ConvertDistance(kilometres), DistanceDecimals());
}

double ShownVolume(double litres)
{
    if (appContext().VolumeFactor == 1)
        return litres;
    return RoundDecimals(ConvertVolume(litres), kVolumeDecimals);
}

double ShownPricePerVolume(double pricePerLitre, int decimals)
{
    if (appContext().VolumeFactor == 1)
        return pricePerLitre;
    return RoundDecimals(ConvertPricePerVolume(pricePerLitre), decimals);
}

QString FormatDistance(double kilometres)
{
    return FormatNumber(ConvertDistance(kilometres), 8, DistanceDecimals());
}

QString FormatVolume(double litres)
{
    return FormatNumber(ConvertVolume(litres), 8, kVolumeDecimals);
}

QString FormatConsumption(double litresPer100km)
{
    if (litresPer100km <= 0)
        return QStringLiteral(" - ");
    if (QString text = plainFixed(ConvertConsumption(litresPer100km), 2); !text.isNull())
        return text;
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(ConvertConsumption(litresPer100km), 'f', 2);
}

QString FormatPricePerVolume(double pricePerLitre, int decimals)
{
    return FormatNumber(ShownPricePerVolume(pricePerLitre, decimals), 8, decimals);
}

double DistanceFromShown(double shownDistance)
{
    return shownDistance / appContext().DistanceFactor;
}

double VolumeFromShown(double shownVolume)
{
    return shownVolume / appContext().VolumeFactor;
}

double PricePerVolumeFromShown(double shownPricePerVolume)
{
    return shownPricePerVolume * appContext().VolumeFactor;
}

double ConsumptionFromShown(double shownConsumption)
{
    // Miles per gallon and litres per 100 km are each the constant over the other.
    return ConvertConsumption(shownConsumption);
}

double RoundDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    return QByteArray::number(value, 'f', std::max(decimals, 0)).toDouble();
}

QString FormatGeneral(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}
