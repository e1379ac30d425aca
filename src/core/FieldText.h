#pragma once

#include <optional>

#include <QString>

// Texts typed into fields: their numbers and their fields.

// Whether a number field takes the typed key text: a digit, or, in a decimal field, the locale's
// decimal separator while the field's text holds none.
bool AcceptsNumberKey(const QString& fieldText, const QString& typed, bool decimal);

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
