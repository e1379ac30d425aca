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
// Which part of the rule a text breaks, so that a refusal names it; Fits where FitsNumberRule holds.
enum class NumberFit { Fits, NotANumber, TooManyDecimals, TooLarge };
NumberFit CheckNumberRule(const QString& text, const NumberRule& rule);

// The largest value of the rule as the field takes it: the locale's decimal separator, no
// thousands separators ("99999.99", "2147483647").
QString LargestNumberText(const NumberRule& rule);

// Whether a key typed into a number field is one that people write numbers with: a digit, a sign
// ("-", "+" or the locale's own), an exponent ("e", "E") or a decimal separator ("," "." or the
// locale's own). Such a key goes to the field's rule, which takes the text it gives or refuses it
// with a warning: dropped without a word, a sign or a separator would change the number ("-5"
// becomes 5, "12.5" 125). Any other key (a letter, a blank) is part of no number.
bool IsNumberKey(const QString& typed, const QLocale& locale = QLocale());

// The value cut towards zero to `digits` decimals. Works on the value's decimal form (15
// significant digits), so decimal inputs stay exact: 0.29 stays 0.29, 1.239 gives 1.23.
double TruncateToDecimals(double value, int digits);

// Numbers typed into fields. Every window reads what the user typed through ParseTypedNumber
// and the readers built on it, under one rule in every locale:
// - Blanks (any white space) before and after the number are ignored; none may stand inside it.
// - Digits are "0" to "9" only, at least one of them.
// - At most one decimal separator: "," or "." whatever the locale, since a user of either
//   language writes either one (the numeric keypad, a price copied from elsewhere); a locale
//   whose own separator is another character has that one too. Digits may be missing on one
//   side of it ("5," is 5, ".5" is 0.5), not on both.
// - No thousands separators: a second separator makes no number ("1,234.5", "1.2.3"), a blank
//   inside neither ("1 234"), and "1,234" is 1.234, never 1234.
// - A sign "-" or "+" (or the locale's own minus or plus sign) right before the digits only where
//   the reader is told that the field takes one (TypedSign::Allowed); elsewhere a sign makes no
//   number.
// - No exponent ("1e3"), no "inf" or "nan".
// - Any number of decimals: the digits are kept as typed, so a reader decides what it makes of
//   them (ReadTypedNumber gives the nearest double, amounts in cents round the third decimal half
//   up). How many decimals a field lets the user type is its NumberRule's business.
// - An empty or blank text is no number.
// What a field lets the user type (FitsNumberRule) is narrower: the locale's own
// separator only and no sign, so whatever a field takes is read the same way everywhere.
enum class TypedSign { Refused, Allowed };

struct TypedNumber {
    bool negative = false;
    QString whole;     // the digits before the separator, as typed (may be empty: ",5")
    QString fraction;  // the digits after it (may be empty: "5,")
    QString separator; // the decimal separator typed; empty when there is none

    // The digits as a decimal text with a point: "-0.5", "12", "007.50".
    QString decimalText() const;
};

std::optional<TypedNumber> ParseTypedNumber(const QString& text, TypedSign sign = TypedSign::Allowed,
                                            const QLocale& locale = QLocale());

// The typed number as the nearest double; none for no number under the rule, or one too large
// for a double.
std::optional<double> ReadTypedNumber(const QString& text, TypedSign sign = TypedSign::Allowed,
                                      const QLocale& locale = QLocale());

// A number the program stored as the user typed it (a vehicle's manufacturer's consumption):
// read by the rule above (a sign allowed) without regard to the locale running now, so a text
// stored under one locale reads the same under any other ("6.5" and "6,5" are both 6.5).
std::optional<double> ReadStoredNumber(const QString& text);

// Numbers written in the locale's form with its thousands groups: the texts the program wrote for
// a user to read (a list's cells, a report's fields: QLocale::toString and the program's own
// number formats), read back for a sort or a sum, and the numbers of the files the imports read.
// The one reader of grouped numbers. The rule for typed numbers above, with these differences:
// - Groups of three: the digits before the decimal separator may be split by group separators,
//   the first group of one to three digits and every further one of exactly three ("1,234,567.5"
//   in English, "1 234 567,5" in Czech), or as the locale itself groups ("12,34,567.5" in India's
//   English). Any other grouping makes no number ("12,34.50" in the US, "1234,567"), so a decimal
//   comma where the locale groups with commas ("12,50" in English) or a decimal point where it
//   groups with points ("12.50" in German) is refused, never read as 1250.
// - A group separator is the locale's own, or a blank (space, no-break space, narrow no-break
//   space) in any locale. First, last, doubled or after the decimal separator it makes no number.
// - So the locale's group separator is never a decimal one: in English "1,234" is 1234. The
//   decimal separator is otherwise "," or "." or the locale's own, as for a typed number.
// - A sign ("-", "+", U+2212 or the locale's own) is taken.
// - No number: an empty or blank text, and one with anything else in it ("=", a unit, letters,
//   an exponent, "inf"). A caller says what no number stands for (a sort puts it at 0, a sum
//   leaves it out, an import refuses the row).
std::optional<double> ReadShownNumber(const QString& text, const QLocale& locale = QLocale());
// The same number, read by the same rule, with its digits as written (decimalText() gives
// "-1234.50"), so that a caller may cut or store them exactly.
std::optional<TypedNumber> ParseShownNumber(const QString& text, const QLocale& locale = QLocale());
// An example of that form for messages: "-1,234.56" (en_US), "-1.234,56" (de_DE).
QString LocaleNumberExample(const QLocale& locale = QLocale());

// A typed whole number, the one reader of every field that holds one (an odometer, a count, a
// year, a port), under the rule above without a decimal separator:
// - Blanks (any white space) before and after the digits are ignored, none inside ("1 234").
// - Digits "0" to "9" only, leading zeros allowed ("007" is 7).
// - A sign ("-", "+" or the locale's own) right before the digits only with TypedSign::Allowed.
// - No group separators and no decimal separator in any locale: "1,234", "1.234" and "2," are
//   no whole numbers.
// - An empty or blank text is no number; a field whose blank means 0 says so itself.
// - Too large: a value outside the signed 32-bit range (the program's integer columns) is no
//   number, never a cut or wrapped one.
std::optional<int> ReadTypedWholeNumber(const QString& text, TypedSign sign = TypedSign::Allowed,
                                        const QLocale& locale = QLocale());
