#include "core/FieldText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include <QLocale>
#include <QRegularExpression>

#include "core/Decimal.h"

NumberRule NumberRule::whole(double largest)
{
    return NumberRule{0, largest};
}

NumberRule NumberRule::decimal(int precision, int scale)
{
    return NumberRule{scale, std::pow(10.0, precision - scale) - std::pow(10.0, -scale)};
}

bool FitsNumberRule(const QString& text, const NumberRule& rule)
{
    const QString number = text.trimmed();
    if (number.isEmpty())
        return true;
    const QString separator = QLocale().decimalPoint();
    const qsizetype point = rule.decimals > 0 ? number.indexOf(separator) : -1;
    const QString whole = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point + separator.size());
    const auto digitsOnly = [](const QString& part) {
        return std::all_of(part.begin(), part.end(),
                           [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    if (!digitsOnly(whole) || !digitsOnly(fraction) || fraction.size() > rule.decimals)
        return false;
    if (whole.isEmpty() && fraction.isEmpty())
        return true; // a decimal separator typed first
    // Digits only, so the conversion reads them whole. The value lies on the grid of the rule's
    // last decimal, so half a step above the largest tells a larger value from rounding noise.
    const double value =
        (QStringLiteral("0") + whole + QLatin1Char('.') + fraction + QLatin1Char('0')).toDouble();
    return value <= rule.largest + 0.5 * std::pow(10.0, -rule.decimals);
}

QString LargestNumberText(const NumberRule& rule)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(rule.largest, 'f', rule.decimals);
}

bool AcceptsNumberKey(const QString& fieldText, const QString& typed, bool decimal, const QLocale& locale)
{
    if (typed.isEmpty())
        return false;
    const QChar c = typed.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return true;
    const QString separator = locale.decimalPoint();
    return decimal && typed == separator && !fieldText.contains(separator);
}

double TruncateToDecimals(double value, int digits)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    // The value's decimal digits (15 significant, so binary noise such as 0.28999999999999998 for
    // 0.29 or 2.0999999999999996 for 0.7 * 3 is gone); then the digits are cut, not the double.
    const Decimal decimal = Decimal::of(value);
    const int keep = decimal.exponent + digits;
    if (keep <= 0)
        return 0.0;
    if (keep >= int(decimal.digits.size()))
        return value;
    const double result =
        Decimal::toDouble(decimal.negative, decimal.digits.substr(0, std::size_t(keep)), decimal.exponent);
    return result == 0 ? 0.0 : result;
}

bool IsWholeNumber(const QString& text, int* value)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch())
        return false;
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok && value)
        *value = number;
    return ok;
}

std::optional<double> ReadTypedNumber(const QString& text)
{
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
