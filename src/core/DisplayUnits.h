#pragma once

#include <QLocale>
#include <QString>

// Display units. Stored values are always kilometres, litres and litres per 100 km; these
// helpers convert and format them for the unit chosen in the settings. The factors live in
// AppContext; SetDisplayUnits() is the one place that sets them.
//
// Unit index (the settings list): 0 litres per 100 km, 1 miles per UK gallon, 2 miles per US
// gallon. Any other index counts as 0.
void SetDisplayUnits(int unitIndex);

// Number format: rounded to 8 significant digits, the default locale's thousands and decimal
// separators, 0 decimals in kilometres and 2 in miles.
QString FormatDistance(double kilometres);
double ConvertDistance(double kilometres);
// Number format with 2 decimals, in litres or gallons.
QString FormatVolume(double litres);
double ConvertVolume(double litres);
// " - " for no consumption (x <= 0); else two fixed decimals, no thousands separator.
QString FormatConsumption(double litresPer100km);
// x itself in litres per 100 km; in miles per gallon constant / x, and 0 for x <= 0.
double ConvertConsumption(double litresPer100km);

// The number format used above: value rounded to `precision` significant digits, with thousands
// separators and exactly `decimals` decimals; scientific when it has more than `precision`
// digits before the decimal point.
QString FormatNumber(double value, int precision, int decimals);

// The shortest general form of a number: up to 15 significant digits, the decimal separator of
// `locale` (the default locale unless given), no thousands separators (55 → "55", 5.5 → "5.5"
// or "5,5").
QString FormatGeneral(double value, const QLocale& locale = QLocale());
