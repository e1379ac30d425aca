/*
 * Turns 1 to 12 into a month name: either the locale's stand-alone name with its first letter
 * raised, or the translation of the English key from section "Other".
 */
#include "core/MonthCaption.h"

#include <QLocale>

#include "core/Settings.h"
#include "core/TextAid.h"

QString MonthCaption(int month)
{
    static const char* const kMonthKeys[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    if (month < 1 || month > 12)
        return {};
    if (Settings::MesiceZeSystemu.read())
        return PrvniVelke(QLocale().standaloneMonthName(month, QLocale::LongFormat));
    // Month 3 looks up the key "March".
    return Preloz(QStringLiteral("Other"), QString::fromLatin1(kMonthKeys[month - 1]));
}
