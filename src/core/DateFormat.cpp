#include "core/DateFormat.h"

#include <optional>

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace DateFormat
{

namespace
{

struct ShortDate {
    QString format;
    QChar separator;
    QString order;           // "dmy", "mdy" or "ymd"
    bool padded[3] = {};     // the day or month of each field written with two digits
    bool asciiDigits = true; // the locale writes numbers with 0-9
};

ShortDate shortDateOf(const QString& locale)
{
    ShortDate result;
    QStringList fields;
    QString separator;
    QString field;
    for (const QChar c : locale) {
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            if (!field.isEmpty() && field.back() != c) {
                fields << field;
                field.clear();
            }
            field += c;
        } else if (c.isLetter()) {
            continue; // weekday or era markers are not part of a short date we write
        } else {
            if (!field.isEmpty()) {
                fields << field;
                field.clear();
            }
            if (fields.size() == 1)
                separator += c;
        }
    }
    if (!field.isEmpty())
        fields << field;
    if (fields.size() != 3) {
        fields = {QStringLiteral("dd"), QStringLiteral("MM"), QStringLiteral("yyyy")};
        separator = QStringLiteral(".");
    }
    // Invisible marks (the right-to-left mark around the slashes of Arabic dates) are no
    // separator a reader can see: they are dropped with the blanks.
    separator.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    // A separator of blanks alone (the C locale's "d MMM yyyy") is none a reader can tell from
    // the blanks between a date and its time, or from a gap in a column: it becomes a dot.
    const QString trimmed = separator.trimmed();
    result.separator = trimmed.isEmpty() ? QLatin1Char('.') : trimmed.at(0);
    for (QString& f : fields) {
        if (f.startsWith(QLatin1Char('y')))
            f = QStringLiteral("yyyy");
        else if (f.size() > 2)
            f = f.left(2); // a month name is not a short date
        result.padded[result.order.size()] = f.size() == 2;
        result.order += f.at(0).toLower();
    }
    result.format = fields.join(result.separator);
    return result;
}

// Lists format a date for every row, so the program's form is worked out once per locale.
const ShortDate& shortDate()
{
    thread_local std::optional<QLocale> cachedFor;
    thread_local ShortDate cached;
    const QLocale locale;
    if (!cachedFor || *cachedFor != locale) {
        cached = shortDateOf(locale.dateFormat(QLocale::ShortFormat));
        cached.asciiDigits = locale.zeroDigit() == QLatin1String("0");
        cachedFor = locale;
    }
    return cached;
}

} // namespace

QChar DateSeparator()
{
    return shortDate().separator;
}

QString ShortDateFormat()
{
    return shortDate().format;
}

QString LongTimeFormat()
{
    QString f = QLocale().timeFormat(QLocale::LongFormat);
    // Drop the zone name and anything around it; keep hours, minutes, seconds and AM/PM.
    f.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
    f = f.trimmed();
    if (!f.contains(QLatin1Char('s')))
        f.replace(QRegularExpression(QStringLiteral("(m+)")), QStringLiteral("\\1:ss"));
    return f;
}

QString ShortTimeFormat()
{
    QString f = QLocale().timeFormat(QLocale::ShortFormat);
    // No zone name, as in the long time.
    f.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
    return f.trimmed();
}

QString FormatShortDate(const QDate& date)
{
    // Written by hand from the worked-out form: formatting through the locale reads the format
    // again for every date, and lists write one for every row. Other digits than 0-9 and years
    // that do not take four digits go through the locale.
    const ShortDate& form = shortDate();
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999 || !form.asciiDigits)
        return QLocale().toString(date, form.format);
    char16_t text[10];
    int length = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text[length++] = form.separator.unicode();
        const QChar field = form.order.at(i);
        if (field == QLatin1Char('y')) {
            const int year = date.year();
            for (int divisor = 1000; divisor > 0; divisor /= 10)
                text[length++] = char16_t(u'0' + year / divisor % 10);
            continue;
        }
        const int value = field == QLatin1Char('d') ? date.day() : date.month();
        if (value >= 10 || form.padded[i])
            text[length++] = char16_t(u'0' + value / 10);
        text[length++] = char16_t(u'0' + value % 10);
    }
    return QString(reinterpret_cast<const QChar*>(text), length);
}

QString FormatDateTime(const QDateTime& dateTime)
{
    return FormatShortDate(dateTime.date()) + QLatin1Char(' ') +
           QLocale().toString(dateTime.time(), LongTimeFormat());
}

QDate ParseShortDate(const QString& text, const QString& writtenSeparator)
{
    // One form for every way a date is written: digits of any script as 0-9, invisible marks
    // dropped, every blank a space, the writer's separator a blank.
    const QChar written = writtenSeparator.isEmpty() ? QChar() : writtenSeparator.front();
    const bool foreignSeparator = !written.isNull() && !written.isLetterOrNumber();
    QString plain;
    plain.reserve(text.size());
    for (const char32_t c : text.toUcs4()) { // some scripts' digits lie beyond 16 bits
        if (QChar::isSpace(c) || (foreignSeparator && c == written.unicode()))
            plain += QLatin1Char(' ');
        else if (QChar::category(c) == QChar::Other_Format)
            continue;
        else if (QChar::isDigit(c))
            plain += QChar(u'0' + QChar::digitValue(c));
        else
            plain += QString::fromUcs4(&c, 1);
    }
    // Between the fields one of ". / -" or the program's own separator, with blanks around it,
    // or blanks alone (the short date of locales that write "14 12 2026").
    const ShortDate& form = shortDate();
    thread_local QChar patternFor;
    thread_local QRegularExpression re;
    if (patternFor != form.separator) {
        // Every character escaped: a class that opens with "[." would read as a collating element.
        const QString separators = QRegularExpression::escape(QStringLiteral("./-") + form.separator);
        const QString between = QStringLiteral("(?: *[%1] *| +)").arg(separators);
        re.setPattern(QStringLiteral("^ *(\\d{1,4})%1(\\d{1,2})%1(\\d{1,4}) *$").arg(between));
        patternFor = form.separator;
    }
    const auto m = re.match(plain);
    if (!m.hasMatch())
        return {};
    const QString& order = form.order;
    int values[3] = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    int lengths[3] = {int(m.captured(1).size()), int(m.captured(2).size()), int(m.captured(3).size())};
    int d = 0, mo = 0, y = 0, yearLength = 0;
    for (int i = 0; i < 3; ++i) {
        switch (order.at(i).unicode()) {
        case 'd':
            d = values[i];
            break;
        case 'm':
            mo = values[i];
            break;
        default:
            y = values[i];
            yearLength = lengths[i];
            break;
        }
    }
    if (yearLength == 3)
        return {};
    return QDate(YearWritten(y, yearLength), mo, d); // invalid for impossible days and months
}

int YearWritten(int year, int digits)
{
    if (digits > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

} // namespace DateFormat
