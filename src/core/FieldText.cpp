#include "core/FieldText.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include <QLocale>
#include <QRegularExpression>

#include "core/Decimal.h"
bool AcceptsNumberKey(const QString& fieldText, const QString& typed, bool decimal)
{
    if (typed.isEmpty())
        return false;
    const QChar c = typed.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return true;
    const QString separator = QLocale().decimalPoint();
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
