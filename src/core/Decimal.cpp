#include "core/Decimal.h"

#include <charconv>
#include <cstdlib>

Decimal Decimal::of(double value)
{
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string text(buffer, written.ptr); // "[-]d.dddddddddddddde[+-]x"
    Decimal decimal;
    decimal.negative = text.front() == '-';
    const std::size_t start = decimal.negative ? 1 : 0;
    const std::size_t e = text.find('e');
    // Worked example: 37.275 prints as "3.72750000000000e+01", giving digits "372750000000000".
    // The exponent becomes 1 + 1 = 2 because the mantissa moves from the d.ddd form to the 0.ddd
    // form.
    decimal.digits = text.substr(start, 1) + text.substr(start + 2, e - start - 2);
    decimal.exponent = std::atoi(text.c_str() + e + 1) + 1;
    return decimal;
}

double Decimal::toDouble(bool negative, const std::string& digits, int exponent)
{
    if (digits.empty())
        return 0.0;
    const std::string text =
        std::string(negative ? "-" : "") + "0." + digits + "e" + std::to_string(exponent);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}
