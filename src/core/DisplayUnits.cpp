#include "core/DisplayUnits.h"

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
    // The decimal text of the rounded value read back: no binary drift from scaling by powers of ten.
    return QByteArray::number(value, 'e', precision - 1).toDouble();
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
    const QLocale locale;
    const double rounded = roundToSignificant(value, precision);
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

QString FormatDistance(double kilometres)
{
    const double factor = appContext().DistanceFactor;
    return FormatNumber(kilometres * factor, 8, factor != 1 ? 2 : 0);
}

double ConvertDistance(double kilometres)
{
    return kilometres * appContext().DistanceFactor;
}

QString FormatVolume(double litres)
{
    return FormatNumber(litres * appContext().VolumeFactor, 8, 2);
}

double ConvertVolume(double litres)
{
    return litres * appContext().VolumeFactor;
}

QString FormatConsumption(double litresPer100km)
{
    if (litresPer100km <= 0)
        return QStringLiteral(" - ");
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(ConvertConsumption(litresPer100km), 'f', 2);
}

double ConvertConsumption(double litresPer100km)
{
    const double constant = appContext().ConsumptionConstant;
    if (constant == 1)
        return litresPer100km;
    return litresPer100km <= 0 ? 0 : constant / litresPer100km;
}

QString FormatGeneral(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}
