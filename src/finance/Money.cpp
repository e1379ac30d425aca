#include "finance/Money.h"

#include <limits>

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
    const QString t = text.trimmed();
    const QString separator = locale.decimalPoint();
    qsizetype at = -1;
    qsizetype length = 0;
    for (const QString& s : {separator, QStringLiteral(".")}) {
        const qsizetype i = t.indexOf(s);
        if (i >= 0 && (at < 0 || i < at)) {
            at = i;
            length = s.size();
        }
    }
    const QStringView whole = at < 0 ? QStringView(t) : QStringView(t).left(at);
    const QStringView fraction = at < 0 ? QStringView() : QStringView(t).mid(at + length);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    const std::optional<qint64> w = whole.isEmpty() ? std::optional<qint64>(0) : digitsValue(whole);
    const std::optional<qint64> f = digitsValue(fraction.left(17));
    if (!w || !f || fraction.size() > 17)
        return std::nullopt;
    Cents cents = 0;
    if (!fraction.isEmpty()) {
        const QString digits = fraction.toString() + QStringLiteral("000");
        cents = digits.left(2).toLongLong();
        if (digits.at(2) >= QLatin1Char('5'))
            ++cents;
    }
    if (*w > (std::numeric_limits<qint64>::max() - 101) / 100)
        return std::nullopt;
    return *w * 100 + cents;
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
