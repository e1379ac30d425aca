#pragma once

#include <QLocale>
#include <QString>

// Display units: the one conversion between what the database stores and what the user sees
// and types. Stored values are always kilometres, litres, prices per litre and litres per 100 km,
// whatever the unit; only what is shown (lists, status texts, editors, exports) and what is typed
// or imported is in the unit chosen in the settings. The units in force are kept here for the
// whole run; SetDisplayUnits() is the one place that sets them.
//
// Unit index (the settings list): 0 litres per 100 km, 1 miles per UK gallon, 2 miles per US
// gallon. Any other index counts as 0.
void SetDisplayUnits(int unitIndex);

// The units in force, as the last SetDisplayUnits() chose them (litres per 100 km before any).
struct DisplayUnitSet {
    int index = 0;
    double consumptionConstant = 1; // miles per gallon = constant / litres per 100 km
    double volumeFactor = 1;        // shown volume per litre
    double distanceFactor = 1;      // shown distance per kilometre
    QString consumptionLabel;       // "l/100 km", "MPG (UK)", "MPG (US)"
};
const DisplayUnitSet& CurrentDisplayUnits();

// The label of the consumption unit in force, as lists, reports and charts name it.
QString ConsumptionUnitLabel();

// --- stored to shown --------------------------------------------------------------------------
// The Convert functions give the exact value in the shown unit; the Shown functions give the
// stored value itself in the stored unit, and in another unit the converted value rounded to the
// decimals it is shown with, so what is written out is what the list shows.

double ConvertDistance(double kilometres);
double ConvertVolume(double litres);
double ConvertPricePerVolume(double pricePerLitre);
// x itself in litres per 100 km; in miles per gallon constant / x, and 0 for x <= 0.
double ConvertConsumption(double litresPer100km);

// The decimals a distance is shown with: 0 in kilometres, 2 in miles.
int DistanceDecimals();
// The decimals a volume is shown with (the litres column's scale): 2.
constexpr int kVolumeDecimals = 2;

double ShownDistance(double kilometres);
double ShownVolume(double litres);
// In litres the stored price itself; in gallons rounded to `decimals` ([lokalizace]
// DesMistaCenaL), as the price per unit is shown and typed.
double ShownPricePerVolume(double pricePerLitre, int decimals);

// Number format: the default locale's thousands and decimal separators, 0 decimals in kilometres
// and 2 in miles.
QString FormatDistance(double kilometres);
// Number format with 2 decimals, in litres or gallons.
QString FormatVolume(double litres);
// " - " for no consumption (x <= 0); else two fixed decimals, no thousands separator.
QString FormatConsumption(double litresPer100km);
// Number format with `decimals` decimals, per litre or per gallon.
QString FormatPricePerVolume(double pricePerLitre, int decimals);

// --- shown to stored --------------------------------------------------------------------------
// A shown or typed value as the stored unit holds it, exact: the caller rounds it to the scale
// of the column it goes to.

double DistanceFromShown(double shownDistance);
double VolumeFromShown(double shownVolume);
double PricePerVolumeFromShown(double shownPricePerVolume);
// x itself in litres per 100 km; in miles per gallon constant / x, and 0 for x <= 0.
double ConsumptionFromShown(double shownConsumption);

// Numbers as the user reads them. A double here stands for a decimal: a stored NUMERIC or DECIMAL
// value, or a figure computed from such values. Its decimal is its 15 significant digits, so a
// stored 37.275 is 37.275 (not the binary 37.27499999999999857891...) and the noise of sums and
// products of stored values is gone; that decimal is rounded half away from zero (37.275 gives
// 37.28, -37.275 gives -37.28, 2.675 gives 2.68). A computed value that lies below the half way
// within those 15 digits (37.274999999) rounds down. No text is ever in exponent form.

// x rounded to `decimals` decimals as above.
double RoundDecimals(double value, int decimals);

// The number format: rounded to `decimals` decimals as above, with the default locale's thousands
// and decimal separators and exactly `decimals` decimals. Every digit of the whole part is
// written, however large (1,234,567.89 stays 1,234,567.89): money keeps its cents at any size.
QString FormatNumber(double value, int decimals);

// Fixed format: rounded to `decimals` decimals, exactly that many, the decimal separator of
// `locale` (the default locale unless given), no thousands separators.
QString FormatFixed(double value, int decimals);
QString FormatFixed(double value, int decimals, const QLocale& locale);

// The shortest general form of a number: up to 15 significant digits, the decimal separator of
// `locale` (the default locale unless given), no thousands separators, never an exponent
// (55 → "55", 5.5 → "5.5" or "5,5").
QString FormatGeneral(double value, const QLocale& locale = QLocale());
