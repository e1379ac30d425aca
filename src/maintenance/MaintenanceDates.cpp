#include "maintenance/MaintenanceDates.h"

namespace Maintenance
{

QDate addMonthsClamped(const QDate& date, int months)
{
    return date.addMonths(months); // Qt clamps the day to the month's end
}

QDate advanceUntilNotBefore(const QDate& date, int months, const QDate& today)
{
    if (!date.isValid() || months < 1)
        return date;
    QDate result = date;
    while (result < today)
        result = addMonthsClamped(result, months);
    return result;
}

qint64 advanceOdometer(qint64 alert, qint64 current, qint64 km)
{
    if (alert >= current || km < 1)
        return alert;
    const qint64 gap = current - alert;
    const qint64 steps = (gap + km - 1) / km; // rounded up: the first reading not behind
    return alert + steps * km;
}

} // namespace Maintenance
