/*
 * Reads numbers from text and writes them back as plain decimals. parsenum feeds a fresh
 * NumberReader, while plainDecimal takes rounded digits and an exponent from to_chars and places
 * the point itself. numberLine builds on that through singleText.
 */
#include "core/numbers.h"

#include "core/numberreader.h"

#include <algorithm>
#include <charconv>

namespace crescent {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

double finite(double value)
{
    if (std::isinf(value))
        return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    return value;
}

}  // namespace

double parsenum(std::string_view text)
{
    NumberReader reader;
    for (const char c : text)
        reader.add(c);
    return reader.value();
}

std::int32_t intFloor(double value)
{
    if (std::isnan(value))
        return 0;
    // After floor only the saturation of roundHalfEven still matters: -2.5 gives -3.
    return roundHalfEven<std::int32_t>(std::floor(value));
}

std::string plainDecimal(double value, int significantDigits)
{
    if (std::isnan(value))
        return "0";
    value = finite(value);
    // Also true for -0, which would otherwise be at risk of a sign.
    if (value == 0)
        return "0";

    // Round to the wanted significant digits first (a double has no more than 17 that count),
    // then lay the digits out without exponent.
    const int precision = std::clamp(significantDigits, 1, 17) - 1;
    char buffer[32];
    // The exponent is that of the rounded number: 9.99 at two digits becomes 1.0e+01 and ends as
    // "10".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, precision);
    const std::string_view scientific(buffer, static_cast<size_t>(written.ptr - buffer));
    const size_t e = scientific.find('e');
    const bool negative = value < 0;
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (isDigit(c))
            digits += c;
    // from_chars accepts a minus but no plus, so the plus is stepped over.
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0), scientific.data() + scientific.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text;
    // 0.001 has digits "1" and pointAfter -2, giving two zeros after "0."; 57.25 has "5725" and 2;
    // 120 has "12" and 3, so one zero is appended.
    const int pointAfter = exponent + 1;  // digits before the decimal point
    if (pointAfter <= 0) {
        text = "0." + std::string(static_cast<size_t>(-pointAfter), '0') + digits;
    } else if (static_cast<size_t>(pointAfter) >= digits.size()) {
        text = digits + std::string(static_cast<size_t>(pointAfter) - digits.size(), '0');
    } else {
        text = digits.substr(0, static_cast<size_t>(pointAfter)) + "." + digits.substr(static_cast<size_t>(pointAfter));
    }
    return negative ? "-" + text : text;
}

std::string numberLine(float value)
{
    std::string digits = singleText(value);
    if (!digits.empty() && digits[0] == '-')
        return digits + " \r\n";
    return " " + digits + " \r\n";
}

}  // namespace crescent
