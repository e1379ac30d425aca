#include "finance/Money.h"

#include <limits>

#include "core/FieldText.h"

namespace Finance
{

namespace
{

// Digits only, as an unsigned number of at most 17 digits.
std::optional<qint64> digitsValue(QStringView digits)
{
    if (digits.size() > 17)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// The cents of a non-negative amount. Written by hand: amounts are formatted for every row of a
// list and of an export, and a formatted argument cost more than the rest of the amount.
QString twoDigits(Cents cents)
{
    const int c = int(cents % 100);
    const QChar digits[2] = {QChar(u'0' + c / 10), QChar(u'0' + c % 10)};
    return QString(digits, 2);
}

} // namespace

std::optional<Cents> CentsFromDecimalText(const QString& text)
{
    QStringView t = QStringView(text).trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? t : t.left(point);
    QStringView fraction = point < 0 ? QStringView() : t.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    const std::optional<qint64> w = digitsValue(whole);
    const std::optional<qint64> f = digitsValue(fraction);
    if (!w || !f)
        return std::nullopt;
    qint64 cents = 0;
    if (!fraction.isEmpty()) {
        const QString two = (fraction.left(2).toString() + QStringLiteral("00")).left(2);
        cents = two.toLongLong();
    }
    const Cents value = *w * 100 + cents;
    return negative ? -value : value;
}

Cents CentsFromColumn(const QVariant& value)
{
    if (value.isNull())
        return 0;
    return CentsFromDecimalText(value.toString()).value_or(0);
}

QString DecimalText(Cents amount)
{
    const Cents a = amount < 0 ? -amount : amount;
    return (amount < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.') +
           twoDigits(a);
}

std::optional<Cents> ReadTypedAmount(const QString& text, const QLocale& locale)
{
    const std::optional<TypedNumber> number = ParseTypedNumber(text, TypedSign::Refused, locale);
    if (!number)
        return std::nullopt;
    // The digits as typed, never a double: the whole part with room left for its cents and the
    // rounding, then the first two decimals, the third rounding them half up.
    constexpr qint64 kLargestWhole = (std::numeric_limits<qint64>::max() - 101) / 100;
    qint64 whole = 0;
    for (const QChar c : number->whole) {
        whole = whole * 10 + (c.unicode() - '0');
        if (whole > kLargestWhole)
            return std::nullopt;
    }
    const QString decimals = number->fraction + QStringLiteral("000");
    Cents cents = (decimals.at(0).unicode() - '0') * 10 + (decimals.at(1).unicode() - '0');
    if (decimals.at(2) >= QLatin1Char('5'))
        ++cents;
    return whole * 100 + cents;
}

QString FormatAmount(Cents amount, const QLocale& locale)
{
    const Cents a = amount < 0 ? -amount : amount;
    QString text = locale.toString(qlonglong(a / 100));
    if (amount < 0)
        text.prepend(locale.negativeSign());
    text += locale.decimalPoint();
    text += twoDigits(a);
    return text;
}

QString EditableAmount(Cents amount, const QLocale& locale)
{
    const Cents a = amount < 0 ? -amount : amount;
    return (amount < 0 ? locale.negativeSign() : QString()) + QString::number(a / 100) +
           locale.decimalPoint() + twoDigits(a);
}

QString AmountParameter()
{
    return QStringLiteral("CAST(CAST(? AS VARCHAR(24)) AS DECIMAL(18,2))");
}

QString AmountAsText(const QString& expression)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(32))").arg(expression);
}

} // namespace Finance
