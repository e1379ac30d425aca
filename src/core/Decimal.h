#pragma once

#include <string>

// The decimal a double stands for, read as its 15 significant digits: every decimal of up to 15
// digits (a NUMERIC or DECIMAL column's value arrives as the nearest double) reads back exactly,
// and the binary noise of adding or scaling such values (0.28999999999999998 for 0.29) is gone.
// value = sign × 0.<digits> × 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits; // 15 digits, the first not 0
    int exponent = 0;

    // The decimal of a finite value other than 0.
    static Decimal of(double value);
    // The nearest double of sign × 0.<digits> × 10^exponent (an empty `digits` is 0).
    static double toDouble(bool negative, const std::string& digits, int exponent);
};
