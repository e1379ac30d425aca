#include "core/FieldText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include <QLocale>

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
    return CheckNumberRule(text, rule) == NumberFit::Fits;
}

NumberFit CheckNumberRule(const QString& text, const NumberRule& rule)
{
    const QString number = text.trimmed();
    if (number.isEmpty())
        return NumberFit::Fits;
    const QString separator = QLocale().decimalPoint();
    if (rule.decimals > 0 && number == separator)
        return NumberFit::Fits; // a decimal separator typed first
    // Read as every typed number is, then held to what a field lets the user type: no sign, the
    // locale's own separator only and no more decimals than the rule has.
    const std::optional<TypedNumber> typed = ParseTypedNumber(number, TypedSign::Refused);
    if (!typed)
        return NumberFit::NotANumber;
    if (!typed->separator.isEmpty() && (rule.decimals == 0 || typed->separator != separator))
        return NumberFit::NotANumber;
    if (typed->fraction.size() > rule.decimals)
        return NumberFit::TooManyDecimals;
    // Digits only, so the conversion reads them whole. The value lies on the grid of the rule's
    // last decimal, so half a step above the largest tells a larger value from rounding noise.
    const QString digits =
        QStringLiteral("0") + typed->whole + QLatin1Char('.') + typed->fraction + QLatin1Char('0');
    const double value = digits.toDouble();
    return value <= rule.largest + 0.5 * std::pow(10.0, -rule.decimals) ? NumberFit::Fits
                                                                        : NumberFit::TooLarge;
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

namespace
{

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The length of the first of the marks that the text starts with; 0 for none.
qsizetype startingMark(QStringView text, std::initializer_list<QStringView> marks)
{
    for (const QStringView mark : marks)
        if (!mark.isEmpty() && text.startsWith(mark))
            return mark.size();
    return 0;
}

} // namespace

QString TypedNumber::decimalText() const
{
    QString text = negative ? QStringLiteral("-") : QString();
    text += whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text;
}

std::optional<TypedNumber> ParseTypedNumber(const QString& text, TypedSign sign, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    QStringView rest(trimmed);
    TypedNumber number;
    if (sign == TypedSign::Allowed) {
        const QString minus = locale.negativeSign();
        const QString plus = locale.positiveSign();
        if (const qsizetype length = startingMark(rest, {u"-", minus})) {
            number.negative = true;
            rest = rest.mid(length);
        } else if (const qsizetype length = startingMark(rest, {u"+", plus})) {
            rest = rest.mid(length);
        }
    }
    const QString own = locale.decimalPoint();
    while (!rest.isEmpty()) {
        if (isAsciiDigit(rest.front())) {
            (number.separator.isEmpty() ? number.whole : number.fraction) += rest.front();
            rest = rest.mid(1);
            continue;
        }
        const qsizetype length = number.separator.isEmpty() ? startingMark(rest, {u",", u".", own}) : 0;
        if (length == 0)
            return std::nullopt;
        number.separator = rest.left(length).toString();
        rest = rest.mid(length);
    }
    if (number.whole.isEmpty() && number.fraction.isEmpty())
        return std::nullopt;
    return number;
}

std::optional<double> ReadTypedNumber(const QString& text, TypedSign sign, const QLocale& locale)
{
    const std::optional<TypedNumber> number = ParseTypedNumber(text, sign, locale);
    if (!number)
        return std::nullopt;
    bool ok = false;
    const double value = number->decimalText().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> ReadStoredNumber(const QString& text)
{
    // The C locale's own separator is ".", which the rule takes anyway: "," and "." are the two
    // separators whatever locale wrote the text.
    return ReadTypedNumber(text, TypedSign::Allowed, QLocale::c());
}

std::optional<int> ReadTypedWholeNumber(const QString& text, TypedSign sign, const QLocale& locale)
{
    const std::optional<TypedNumber> number = ParseTypedNumber(text, sign, locale);
    if (!number || !number->separator.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = number->decimalText().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
