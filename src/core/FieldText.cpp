#include "core/FieldText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include <QLocale>
#include <QStringList>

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

bool IsNumberKey(const QString& typed, const QLocale& locale)
{
    if (typed.isEmpty())
        return false;
    const QString marks[] = {QStringLiteral("-"),   QStringLiteral("+"),   QStringLiteral("e"),
                             QStringLiteral("E"),   QStringLiteral(","),   QStringLiteral("."),
                             locale.negativeSign(), locale.positiveSign(), locale.decimalPoint()};
    for (const QChar c : typed)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
            std::none_of(std::begin(marks), std::end(marks), [c](const QString& mark) { return mark == c; }))
            return false;
    return true;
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

// What a number's text may hold besides its digits, under one of the rules of FieldText.h.
// How a grouped number's whole part is split, from the right: the last group has `least` digits,
// every group before it `higher`, the first one to `higher` (groups of three; India's 3 then 2).
struct Grouping {
    int least = 3;
    int higher = 3;
};

struct NumberMarks {
    bool signs = false;
    QString minus; // the locale's own signs, beside "-" and "+"
    QString plus;
    QString otherMinus;  // the minus sign U+2212, in texts written for reading
    QString decimals[3]; // the decimal separators taken ("," "." and the locale's own)
    // Grouped numbers only: the locale's group separator, taken as a blank is, and the groupings
    // taken: groups of three, and the locale's own where it writes others.
    bool grouping = false;
    QString group;
    Grouping groupings[2];
};

// The grouping the locale writes, read from a number it writes.
Grouping localeGrouping(const QLocale& locale)
{
    Grouping grouping;
    const QString group = locale.groupSeparator();
    if (group.isEmpty())
        return grouping;
    const QStringList groups = locale.toString(qlonglong(1234567890)).split(group);
    if (groups.size() >= 2)
        grouping.least = int(groups.last().size());
    if (groups.size() >= 3)
        grouping.higher = int(groups.at(groups.size() - 2).size());
    return grouping;
}

NumberMarks numberMarks(TypedSign sign, const QLocale& locale, bool grouping)
{
    NumberMarks marks;
    marks.signs = sign == TypedSign::Allowed;
    if (marks.signs) {
        marks.minus = locale.negativeSign();
        marks.plus = locale.positiveSign();
        if (grouping)
            marks.otherMinus = QStringLiteral("\u2212");
    }
    marks.grouping = grouping;
    if (grouping) {
        marks.group = locale.groupSeparator();
        marks.groupings[1] = localeGrouping(locale);
    }
    int taken = 0;
    for (const QString& mark : {QStringLiteral(","), QStringLiteral("."), locale.decimalPoint()})
        if (mark != marks.group)
            marks.decimals[taken++] = mark;
    return marks;
}

bool isBlankGroup(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Walks the number in `text` under `marks`, handing its parts to `sink`: negative() for a minus,
// digit(c, fraction) for each digit, separator(mark) for the decimal separator. False when the
// text is no number.
template <typename Sink> bool scanNumber(QStringView text, const NumberMarks& marks, Sink& sink)
{
    QStringView rest = text.trimmed();
    if (marks.signs) {
        if (const qsizetype length = startingMark(rest, {u"-", marks.minus, marks.otherMinus})) {
            sink.negative();
            rest = rest.mid(length);
        } else if (const qsizetype length = startingMark(rest, {u"+", marks.plus})) {
            rest = rest.mid(length);
        }
    }
    bool fraction = false;   // past the decimal separator
    bool anyDigit = false;   // a digit seen
    bool grouped = false;    // a group separator seen
    int groupLength = 0;     // digits of the whole part since its start or the last group separator
    bool afterGroup = false; // the last mark was a group separator: a digit must follow
    // Which of the groupings the groups so far keep to.
    bool keeps[2] = {true, true};
    const auto groupEnds = [&](bool last) {
        for (int i = 0; i < 2; ++i) {
            const Grouping& g = marks.groupings[i];
            if (last)
                keeps[i] = keeps[i] && groupLength == g.least;
            else if (!grouped)
                keeps[i] = keeps[i] && groupLength <= g.higher;
            else
                keeps[i] = keeps[i] && groupLength == g.higher;
        }
        return keeps[0] || keeps[1];
    };
    // The whole part is over: its last group has the length the groupings give it.
    const auto wholeFits = [&] { return !grouped || groupEnds(true); };
    while (!rest.isEmpty()) {
        const QChar c = rest.front();
        if (isAsciiDigit(c)) {
            sink.digit(c, fraction);
            anyDigit = true;
            afterGroup = false;
            if (!fraction)
                ++groupLength;
            rest = rest.mid(1);
            continue;
        }
        if (marks.grouping && !fraction && groupLength > 0 && !afterGroup) {
            qsizetype length = startingMark(rest, {marks.group});
            if (length == 0 && isBlankGroup(c))
                length = 1;
            if (length > 0) {
                if (!groupEnds(false))
                    return false;
                grouped = afterGroup = true;
                groupLength = 0;
                rest = rest.mid(length);
                continue;
            }
        }
        const qsizetype length =
            fraction || afterGroup
                ? 0
                : startingMark(rest, {marks.decimals[0], marks.decimals[1], marks.decimals[2]});
        if (length == 0 || !wholeFits())
            return false;
        sink.separator(rest.left(length));
        fraction = true;
        rest = rest.mid(length);
    }
    return anyDigit && !afterGroup && (fraction || wholeFits());
}

// The parts as TypedNumber keeps them.
struct TypedNumberSink {
    TypedNumber number;
    void negative() { number.negative = true; }
    void digit(QChar c, bool fraction) { (fraction ? number.fraction : number.whole) += c; }
    void separator(QStringView mark) { number.separator = mark.toString(); }
};

// The digits as a decimal text for std::from_chars ("-0.5", "1234"), built without a QString:
// a sort reads a number for every pair it compares.
struct DecimalSink {
    std::string text;
    bool point = false;
    void negative() { text += '-'; }
    void digit(QChar c, bool fraction)
    {
        if (fraction && !point) {
            if (text.empty() || text.back() == '-')
                text += '0';
            text += '.';
            point = true;
        }
        text += char(c.unicode());
    }
    void separator(QStringView) {}
};

// The nearest double of the scanned digits; none when a double cannot hold the value.
std::optional<double> valueOf(const DecimalSink& digits)
{
    double value = 0;
    const char* end = digits.text.data() + digits.text.size();
    const auto [stop, error] = std::from_chars(digits.text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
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
    TypedNumberSink sink;
    if (!scanNumber(text, numberMarks(sign, locale, false), sink))
        return std::nullopt;
    return sink.number;
}

std::optional<double> ReadTypedNumber(const QString& text, TypedSign sign, const QLocale& locale)
{
    DecimalSink sink;
    if (!scanNumber(text, numberMarks(sign, locale, false), sink))
        return std::nullopt;
    return valueOf(sink);
}

namespace
{

// The marks of grouped numbers in `locale`. A sort reads the number of a cell for every pair it
// compares: they are worked out once for each locale asked.
const NumberMarks& shownMarks(const QLocale& locale)
{
    thread_local QLocale marksLocale = QLocale::c();
    thread_local NumberMarks marks = numberMarks(TypedSign::Allowed, marksLocale, true);
    if (locale != marksLocale) {
        marksLocale = locale;
        marks = numberMarks(TypedSign::Allowed, locale, true);
    }
    return marks;
}

} // namespace

std::optional<double> ReadShownNumber(const QString& text, const QLocale& locale)
{
    DecimalSink sink;
    if (!scanNumber(text, shownMarks(locale), sink))
        return std::nullopt;
    return valueOf(sink);
}

std::optional<TypedNumber> ParseShownNumber(const QString& text, const QLocale& locale)
{
    TypedNumberSink sink;
    if (!scanNumber(text, shownMarks(locale), sink))
        return std::nullopt;
    return sink.number;
}

QString LocaleNumberExample(const QLocale& locale)
{
    return locale.negativeSign() + QStringLiteral("1") + locale.groupSeparator() + QStringLiteral("234") +
           locale.decimalPoint() + QStringLiteral("56");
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
