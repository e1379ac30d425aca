#include "core/DisplayUnits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include <QLocale>

#include "core/Decimal.h"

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

// The decimal a double stands for, rounded half away from zero to `decimals` decimals. Every
// digit the user reads is kept: no figure is cut to a number of significant digits.
//
// The decimal is the value's 15 significant digits: every decimal of up to 15 digits (a NUMERIC
// or DECIMAL column's value comes as the nearest double) reads back exactly, 37.275 included,
// whose double lies a little below it; and the binary noise of adding or scaling such values
// (37.27499999999999 for a sum that is 37.275) is gone. A computed value that is really below
// the half way at 15 digits (37.274999999) stays below it.
double roundDecimal(double value, int decimals)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    decimals = std::max(decimals, 0);
    // A whole number (a distance in km, a count) is its own rounding; the list formats one on
    // every row, and the text round trip costs far more.
    static const auto powers = [] {
        std::array<double, 16> p{};
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = std::pow(10.0, double(i));
        return p;
    }();
    if (std::trunc(value) == value && std::fabs(value) < powers[15])
        return value;

    const Decimal decimal = Decimal::of(value);
    const std::string& mantissa = decimal.digits;
    // value = 0.<mantissa> x 10^whole
    int whole = decimal.exponent;
    const int keep = whole + decimals;
    if (keep >= int(mantissa.size()))
        return value;
    if (keep < 0)
        return 0.0;
    std::string kept = mantissa.substr(0, std::size_t(keep));
    if (mantissa[std::size_t(keep)] >= '5') {
        int i = keep - 1;
        for (; i >= 0 && kept[std::size_t(i)] == '9'; --i)
            kept[std::size_t(i)] = '0';
        if (i >= 0) {
            ++kept[std::size_t(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++whole;
        }
    }
    if (kept.find_first_not_of('0') == std::string::npos)
        return 0.0; // never a "-0.00"
    return Decimal::toDouble(decimal.negative, kept, whole);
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

DisplayUnitSet& displayUnits()
{
    static DisplayUnitSet units{0, 1, 1, 1, QString::fromLatin1(kUnits[0].label)};
    return units;
}

} // namespace

void SetDisplayUnits(int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= int(std::size(kUnits)))
        unitIndex = 0;
    const Unit& unit = kUnits[unitIndex];
    displayUnits() = {unitIndex, unit.consumptionConstant, unit.volumeFactor, unit.distanceFactor,
                      QString::fromLatin1(unit.label)};
}

const DisplayUnitSet& CurrentDisplayUnits()
{
    return displayUnits();
}

QString ConsumptionUnitLabel()
{
    return displayUnits().consumptionLabel;
}

QString FormatNumber(double value, int decimals)
{
    decimals = std::max(decimals, 0);
    // The nearest double of a decimal with at most `decimals` decimals: its fixed text with that
    // many decimals is that decimal.
    const double rounded = roundDecimal(value, decimals);
    if (QString text = plainFixed(rounded, decimals); !text.isNull())
        return text;
    return QLocale().toString(rounded, 'f', decimals);
}

namespace
{

QString localeFixed(double rounded, int decimals, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(rounded, 'f', decimals);
}

} // namespace

// Lists write a figure on every row: the default locale's form takes no locale of its own, whose
// every construction locks the system locale's data.
QString FormatFixed(double value, int decimals)
{
    decimals = std::max(decimals, 0);
    const double rounded = roundDecimal(value, decimals);
    if (QString text = plainFixed(rounded, decimals); !text.isNull())
        return text;
    return localeFixed(rounded, decimals, QLocale());
}

QString FormatFixed(double value, int decimals, const QLocale& locale)
{
    if (locale == QLocale())
        return FormatFixed(value, decimals);
    decimals = std::max(decimals, 0);
    return localeFixed(roundDecimal(value, decimals), decimals, locale);
}

double ConvertDistance(double kilometres)
{
    return kilometres * displayUnits().distanceFactor;
}

double ConvertVolume(double litres)
{
    return litres * displayUnits().volumeFactor;
}

double ConvertPricePerVolume(double pricePerLitre)
{
    // A gallon holds 1 / VolumeFactor litres.
    return pricePerLitre / displayUnits().volumeFactor;
}

double ConvertConsumption(double litresPer100km)
{
    const double constant = displayUnits().consumptionConstant;
    if (constant == 1)
        return litresPer100km;
    return litresPer100km <= 0 ? 0 : constant / litresPer100km;
}

int DistanceDecimals()
{
    return displayUnits().distanceFactor != 1 ? 2 : 0;
}

double ShownDistance(double kilometres)
{
    if (displayUnits().distanceFactor == 1)
        return kilometres;
    return RoundDecimals(ConvertDistance(kilometres), DistanceDecimals());
}

double ShownVolume(double litres)
{
    if (displayUnits().volumeFactor == 1)
        return litres;
    return RoundDecimals(ConvertVolume(litres), kVolumeDecimals);
}

double ShownPricePerVolume(double pricePerLitre, int decimals)
{
    if (displayUnits().volumeFactor == 1)
        return pricePerLitre;
    return RoundDecimals(ConvertPricePerVolume(pricePerLitre), decimals);
}

QString FormatDistance(double kilometres)
{
    return FormatNumber(ConvertDistance(kilometres), DistanceDecimals());
}

QString FormatVolume(double litres)
{
    return FormatNumber(ConvertVolume(litres), kVolumeDecimals);
}

QString FormatConsumption(double litresPer100km)
{
    if (litresPer100km <= 0)
        return QStringLiteral(" - ");
    return FormatFixed(ConvertConsumption(litresPer100km), 2);
}

QString FormatPricePerVolume(double pricePerLitre, int decimals)
{
    return FormatNumber(ShownPricePerVolume(pricePerLitre, decimals), decimals);
}

double DistanceFromShown(double shownDistance)
{
    return shownDistance / displayUnits().distanceFactor;
}

double VolumeFromShown(double shownVolume)
{
    return shownVolume / displayUnits().volumeFactor;
}

double PricePerVolumeFromShown(double shownPricePerVolume)
{
    return shownPricePerVolume * displayUnits().volumeFactor;
}

double ConsumptionFromShown(double shownConsumption)
{
    // Miles per gallon and litres per 100 km are each the constant over the other.
    return ConvertConsumption(shownConsumption);
}

double RoundDecimals(double value, int decimals)
{
    return roundDecimal(value, decimals);
}

QString FormatGeneral(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    if (!std::isfinite(value))
        return plain.toString(value);
    // 15 significant digits, written out in full however large or small.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    double decimal = 0;
    std::from_chars(buffer, written.ptr, decimal);
    return plain.toString(decimal == 0 ? 0.0 : decimal, 'f', QLocale::FloatingPointShortest);
}
