#pragma once

#include <optional>

#include <QLocale>
#include <QString>

// Texts typed into fields: their numbers and their fields.

// What a number field takes: digits, and in a field with decimals one decimal separator of the
// locale followed by at most `decimals` digits; no sign, no thousands separators, blanks only
// around the number; a value from 0 to `largest`.
struct NumberRule {
    int decimals = 0;
    double largest = 0;

    // Whole numbers up to `largest` (an integer column by default, a smallint column with 32767).
    static NumberRule whole(double largest = 2147483647.0);
    // The numbers a decimal(precision, scale) column holds, from 0.
    static NumberRule decimal(int precision, int scale);
};

// Whether a field under the rule may hold the text: a blank text, a number the rule takes, or
// one being typed (a decimal separator with no digit after it yet, or on its own).
bool FitsNumberRule(const QString& text, const NumberRule& rule);

// The largest value of the rule as the field takes it: the locale's decimal separator, no
// thousands separators ("99999.99", "2147483647").
QString LargestNumberText(const NumberRule& rule);

// Whether a number field takes the typed key text: a digit, or, in a decimal field, the locale's
// decimal separator while the field's text holds none.
bool AcceptsNumberKey(const QString& fieldText, const QString& typed, bool decimal,
                      const QLocale& locale = QLocale());

// The value cut towards zero to `digits` decimals. Works on the value's decimal form (15
// significant digits), so decimal inputs stay exact: 0.29 stays 0.29, 1.239 gives 1.23.
double TruncateToDecimals(double value, int digits);

// Whether the text is a whole number as the integer conversion reads it: leading blanks, an
// optional sign and digits with nothing after them, within the signed 32-bit range. The value
// goes to *value when it is.
bool IsWholeNumber(const QString& text, int* value = nullptr);

// A number as typed into a field: either decimal separator ("," or "."), no thousands
// separators, blanks around it allowed; none when the text is no finite number.
std::optional<double> ReadTypedNumber(const QString& text);
