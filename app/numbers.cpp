/*
 * Reads a number from the start of a text and writes numbers as plain decimals without an
 * exponent. Reading does not fail: parsenum stops at the first character that does not fit and
 * gives 0 when it found no digits. It rebuilds decimal input in a canonical form for strtod and
 * hands the "&H" and "&O" forms to parseRadix. Infinities become the largest finite double of
 * their sign in both directions.
 */
#include "app/numbers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace crescent {
namespace {

// Skipped even inside a number, so "1 2" reads as 12. A carriage return is not among them and ends
// the number.
bool isIgnored(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// NaN passes through unchanged, so plainDecimal tests for it beforehand.
double finite(double value)
{
    if (std::isinf(value))
        return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    return value;
}

int digitValue(char c)
{
    if (isDigit(c))
        return c - '0';
    c = upper(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Above both radixes in use, so a character that is no digit ends parseRadix by the same test
    // as a digit too large, such as 8 in octal.
    return 99;
}

// Digits of "&H..." / "&O..." after the prefix; the magnitude is read unsigned.
double parseRadix(std::string_view text, size_t pos, int radix)
{
    double value = 0;
    for (; pos < text.size(); ++pos) {
        if (isIgnored(text[pos]))
            continue;
        const int digit = digitValue(text[pos]);
        if (digit >= radix)
            break;
        value = value * radix + digit;
    }
    return finite(value);
}

}  // namespace

double parsenum(std::string_view text)
{
    // Skip to the first character that counts.
    size_t pos = 0;
    auto next = [&]() -> char {
        while (pos < text.size() && isIgnored(text[pos]))
            ++pos;
        return pos < text.size() ? text[pos] : '\0';
    };

    if (next() == '&') {
        ++pos;
        const char kind = upper(next());
        if (kind == 'H')
            return parseRadix(text, pos + 1, 16);
        if (kind == 'O')
            return parseRadix(text, pos + 1, 8);
        return 0;
    }

    // Collect the significant digits (at most as many as can change a double) and the
    // power of ten they are scaled by; strtod then rounds the canonical form correctly.
    std::string number;
    // Leading zeros are left out and do not use up the kept digits. "0.0025" gives the digits 25
    // and scale -4, so strtod sees "25e-4".
    std::string significant;
    long long scale = 0;
    constexpr size_t keptDigits = 40;
    char c = next();
    if (c == '+' || c == '-') {
        if (c == '-')
            number += '-';
        ++pos;
        c = next();
    }
    bool anyDigit = false;
    while (isDigit(c)) {
        anyDigit = true;
        if (significant.empty() && c == '0') {
        } else if (significant.size() < keptDigits) {
            significant += c;
        } else {
            // A digit past the forty kept is replaced by a power of ten: 41 digits before the
            // point give scale 1.
            ++scale;
        }
        ++pos;
        c = next();
    }
    if (c == '.') {
        ++pos;
        c = next();
        while (isDigit(c)) {
            anyDigit = true;
            // After the point, leading zeros still lower the scale, while digits past the forty
            // can be dropped without touching it.
            if (significant.empty() && c == '0') {
                --scale;
            } else if (significant.size() < keptDigits) {
                significant += c;
                --scale;
            }
            ++pos;
            c = next();
        }
    }
    if (!anyDigit)
        return 0;
    number += significant.empty() ? "0" : significant;

    long long exponent = scale;
    c = upper(next());
    // D marks an exponent just as E does: "1D3" is 1000.
    if (c == 'E' || c == 'D') {
        const size_t markPos = pos;
        ++pos;
        char s = next();
        bool negative = false;
        if (s == '+' || s == '-') {
            negative = s == '-';
            ++pos;
            s = next();
        }
        // A mark without digits after it counts for nothing: "5E+" is 5.
        if (isDigit(s)) {
            long long written = 0;
            while (isDigit(s)) {
                // Stops growing once it reaches 100000, so a long run of digits cannot overflow;
                // that is already far outside a double's range.
                if (written < 100000)
                    written = written * 10 + (s - '0');
                ++pos;
                s = next();
            }
            exponent += negative ? -written : written;
        } else {
            pos = markPos;
        }
    }
    number += 'e' + std::to_string(exponent);

    errno = 0;
    return finite(std::strtod(number.c_str(), nullptr));
}

// The floor leaves no fraction, so the rounding only converts: -1.5 gives -2. NaN gives 0.
std::int32_t intFloor(double value)
{
    if (std::isnan(value))
        return 0;
    return roundHalfEven<std::int32_t>(std::floor(value));
}

// 1234.5 to 3 digits is first "1.23e+03", then digits 123 with four places before the point, so
// "1230". significantDigits must be at least 1 and small enough for the exponent form to fit the
// buffer.
std::string plainDecimal(double value, int significantDigits)
{
    if (std::isnan(value))
        return "0";
    value = finite(value);
    if (value == 0)
        return "0";

    // Round to the wanted significant digits first, then lay the digits out without exponent.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, value);
    const std::string scientific(buffer);
    const size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits;
    // Keeping digits only drops the decimal separator, whichever one the locale uses.
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (isDigit(scientific[i]))
            digits += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text;
    const int pointAfter = exponent + 1;  // digits before the decimal point
    // 0.00125 has exponent -3, so pointAfter is -2 and two zeros go between "0." and 125.
    if (pointAfter <= 0) {
        text = "0." + std::string(static_cast<size_t>(-pointAfter), '0') + digits;
    } else if (static_cast<size_t>(pointAfter) >= digits.size()) {
        text = digits + std::string(static_cast<size_t>(pointAfter) - digits.size(), '0');
    } else {
        text = digits.substr(0, static_cast<size_t>(pointAfter)) + "." + digits.substr(static_cast<size_t>(pointAfter));
    }
    return negative ? "-" + text : text;
}

// A number without a minus sign gets a space in its place; readZlevel skips that space again.
std::string numberLine(float value)
{
    std::string digits = singleText(value);
    if (!digits.empty() && digits[0] == '-')
        return digits + " \r\n";
    return " " + digits + " \r\n";
}

}  // namespace crescent
