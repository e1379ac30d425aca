/*
 * Lists the dates of a recurring series by computing each occurrence afresh from the start date
 * and its index, so month-end clamping never carries over, and stops at the first date that is
 * invalid or not before the end.
 */
#include "finance/Series.h"

namespace Finance
{

namespace
{

QDate occurrence(const QDate& start, Repeat repeat, int i)
{
    switch (repeat) {
    case Repeat::Daily:
        return start.addDays(i);
    case Repeat::Weekly:
        return start.addDays(7LL * i);
    case Repeat::Every14Days:
        return start.addDays(14LL * i);
    case Repeat::Monthly:
        return start.addMonths(i);
    case Repeat::Yearly:
        break;
    }
    // Yearly, and any value the switch does not name, steps twelve months per index.
    return start.addMonths(12 * i);
}

} // namespace

QList<QDate> SeriesDates(const QDate& start, Repeat repeat, const QDate& end)
{
    QList<QDate> dates;
    if (!start.isValid() || !end.isValid())
        return dates;
    for (int i = 0;; ++i) {
        const QDate date = occurrence(start, repeat, i);
        // Weekly with the end 20 days after the start: indexes 0, 1 and 2 give days 0, 7 and 14,
        // and index 3 gives day 21, which stops the loop with three dates.
        if (!date.isValid() || date >= end)
            break;
        dates << date;
    }
    return dates;
}

} // namespace Finance
