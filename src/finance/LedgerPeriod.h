#pragma once

#include <QDate>

// The period of a ledger's selectors: a year (0: all years) and a month (0: all months).
namespace Finance
{

struct LedgerPeriod {
    int year = 0;
    int month = 0;

    // A month is chosen only with a year.
    bool valid() const { return month == 0 || year > 0; }
    // Without a year there is no date condition at all.
    bool hasDates() const { return year > 0; }
    // The first day of the chosen month (of January with all months).
    QDate from() const;
    // The last day of the chosen month (31 December with all months); 29 February in leap years.
    QDate to() const;
};

} // namespace Finance
