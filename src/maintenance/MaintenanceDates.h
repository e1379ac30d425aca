#pragma once

#include <QDate>
#include <QtGlobal>

// The calendar and odometer steps of repeating maintenance items and inspections.
namespace Maintenance
{

// The date so many calendar months later; a day the month lacks becomes its last day
// (31 Jan + 1 = 28 or 29 Feb).
QDate addMonthsClamped(const QDate& date, int months);

// The first date of the series date, date + months, ... that is not before today. Each step goes
// from the previous (clamped) result, so 31 Jan steps to 29 Feb and then to 29 Mar. A date not
// before today, a null date or months < 1 stay as they are.
QDate advanceUntilNotBefore(const QDate& date, int months, const QDate& today);

// The alert odometer moved on by the smallest number of whole km steps that reaches the current
// odometer (the current odometer itself when the gap is a whole number of steps). An alert at or
// above the current odometer, or km < 1, stays as it is.
qint64 advanceOdometer(qint64 alert, qint64 current, qint64 km);

} // namespace Maintenance
