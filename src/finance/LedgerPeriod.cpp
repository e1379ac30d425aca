/*
 * Turns a year and an optional month into the first and last dates of the chosen month, or of the
 * whole year when no month is chosen.
 */
#include "finance/LedgerPeriod.h"

namespace Finance
{

QDate LedgerPeriod::from() const
{
    if (!hasDates())
        return {};
    return QDate(year, month > 0 ? month : 1, 1);
}

QDate LedgerPeriod::to() const
{
    if (!hasDates())
        return {};
    // Month 0 uses December, whose daysInMonth gives 31; in a leap year, month 2 gives 29.
    const QDate first(year, month > 0 ? month : 12, 1);
    return QDate(year, first.month(), first.daysInMonth());
}

} // namespace Finance
