#pragma once

#include <optional>

#include <QLocale>
#include <QString>
#include <QVariant>

// Ledger amounts are exact: whole cents in 64 bits. They travel to and from the engine as
// decimal text, so no binary fraction ever stands between a typed 0.29 and the stored 0.29, and
// a sum of any size keeps its cents.
namespace Finance
{

using Cents = qint64;

// The largest amount a decimal(8,2) column holds: six whole digits and two decimals.
constexpr Cents kMaxAmount = 99999999;
constexpr int kAmountWholeDigits = 6;
constexpr int kAmountDecimals = 2;

// A decimal number as the engine writes it ("12.5", "-0.29", "1234.00", "7"); none for any other
// text. Digits beyond the second decimal are cut off.
std::optional<Cents> CentsFromDecimalText(const QString& text);
// A column read through AmountAsText; NULL (an empty sum) is 0.
Cents CentsFromColumn(const QVariant& value);
// The amount as decimal text with a point and two decimals ("-1234.50"), for binding.
QString DecimalText(Cents amount);

// An amount as typed, read under the rule of every typed number (core/FieldText.h) from its
// digits, exactly: "," or "." as the separator, no sign. A third decimal rounds the cents half
// up, the rest are dropped. None for what is no unsigned number under that rule.
std::optional<Cents> ReadTypedAmount(const QString& text, const QLocale& locale = QLocale());

// The amount in the locale's number format: thousands separators, two decimals, no cap on the
// number of digits.
QString FormatAmount(Cents amount, const QLocale& locale = QLocale());
// The amount with the locale's decimal separator and no thousands separator, as an edit field
// is filled with it.
QString EditableAmount(Cents amount, const QLocale& locale = QLocale());

// The amount as a number for what holds only doubles (report values, spreadsheet cells); exact
// to the cent for any amount a ledger holds.
inline double AmountNumber(Cents amount)
{
    return double(amount) / 100.0;
}

// SQL fragments. A bound amount is passed as text and converted by the engine, exactly.
QString AmountParameter();
// An amount column or sum read as text, so it is never a double on the way.
QString AmountAsText(const QString& expression);

} // namespace Finance
