/*
 * Builds the period text of filtered-list exports from the translated "Undefined" and "Period"
 * texts and DateFormat's short dates.
 */
#include "core/FilterPeriod.h"

#include "core/DateFormat.h"
#include "core/TextAid.h"

QString FilterPeriodRange(bool byDate, const QDate& from, const QDate& to)
{
    return byDate
               ? DateFormat::FormatShortDate(from) + QStringLiteral(" - ") + DateFormat::FormatShortDate(to)
               : Preloz("Other", "Undefined");
}

QString FilterPeriodText(bool byDate, const QDate& from, const QDate& to)
{
    return Preloz("Other", "Period") + QStringLiteral(": ") + FilterPeriodRange(byDate, from, to);
}
