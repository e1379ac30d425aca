#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The program's date and time formats, from the default locale (QLocale(), the system's
// unless a test sets another). The short date is the locale's short date with a
// four-digit year and a one-character separator (a longer locale separator is cut to its first
// visible non-blank character; one of blanks alone, or none, becomes "."); the long time is the
// locale's time with seconds and no zone name.
namespace DateFormat
{

QChar DateSeparator();
QString ShortDateFormat(); // a Qt format string, e.g. "dd.MM.yyyy" or "M/d/yyyy"
QString LongTimeFormat();  // e.g. "H:mm:ss"
QString ShortTimeFormat(); // hours and minutes, e.g. "H:mm" or "h:mm AP"
QString FormatShortDate(const QDate& date);
QString FormatDateTime(const QDateTime& dateTime); // short date, blank, long time

// Lenient, so that every short date the program writes reads back: the locale's day/month/year
// order; between the fields any of ". / -", the program's own separator or blanks alone;
// one- or two-digit day and month, two- or four-digit year (two digits mean 20xx below 50, else
// 19xx); digits of any script. A date written elsewhere with another separator is read with
// that separator too (the first character of `writtenSeparator`, as a file or a setting stored
// it beside the date).
QDate ParseShortDate(const QString& text, const QString& writtenSeparator = {});

// The year a date's text means by `year` written with `digits` digits: one or two digits mean
// 20xx below 50, else 19xx; more are the year as written.
int YearWritten(int year, int digits);

} // namespace DateFormat
