#pragma once

#include <QString>

// The name of a month 1 to 12 as every month list and heading shows it: while [lokalizace]
// MesiceZeSystemu is on, the locale's stand-alone long name ("Březen", not the genitive
// "března") with its first letter upper-cased; otherwise the language file's "January" …
// "December" (section "Other"). Empty for a number outside 1 to 12.
QString MonthCaption(int month);
