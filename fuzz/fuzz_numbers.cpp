// Text-to-number and number-to-text: parsenum against a plain reading of the same grammar by
// the C library, the integer roundings, and plainDecimal read back by parsenum.

#include "core/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

using namespace crescent;

namespace {

void require(bool holds, const char* what, const std::string& detail)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

double heldFinite(double value)
{
    if (std::isinf(value))
        return std::copysign(std::numeric_limits<double>::max(), value);
    return value == 0 ? 0.0 : value;
}

// The same grammar read the slow way: blanks, tabs and line feeds removed first, every digit
// kept, and strtod (C locale here) doing the rounding.
double referenceParse(std::string_view raw)
{
    std::string text;
    for (char c : raw)
        if (c != ' ' && c != '\t' && c != '\n')
            text += c;
    text += '\0';
    size_t i = 0;
    if (text[0] == '&') {
        const char kind = static_cast<char>(text[1] | 0x20);
        const int radix = kind == 'h' ? 16 : kind == 'o' ? 8 : 0;
        if (radix == 0)
            return 0;
        // Exact while the digits fit in 52 bits; longer runs are only checked for being finite.
        std::uint64_t value = 0;
        int count = 0;
        for (i = 2;; ++i) {
            const char c = static_cast<char>(text[i] | 0x20);
            const int digit = isDigit(text[i]) ? text[i] - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
            if (digit >= radix)
                break;
            value = value * radix + digit;
            if (++count > 13)
                return std::numeric_limits<double>::quiet_NaN();
        }
        return static_cast<double>(value);
    }
    std::string number;
    if (text[i] == '+' || text[i] == '-')
        number += text[i++];
    bool anyDigit = false;
    for (; isDigit(text[i]); ++i, anyDigit = true)
        number += text[i];
    if (text[i] == '.') {
        number += text[i++];
        for (; isDigit(text[i]); ++i, anyDigit = true)
            number += text[i];
    }
    if (!anyDigit)
        return 0;
    if (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd') {
        size_t j = i + 1;
        std::string exponent = "e";
        if (text[j] == '+' || text[j] == '-')
            exponent += text[j++];
        if (isDigit(text[j])) {
            for (; isDigit(text[j]); ++j)
                exponent += text[j];
            number += exponent;
        }
    }
    return heldFinite(std::strtod(number.c_str(), nullptr));
}

std::string show(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// The value plainDecimal should show: rounded by printf to the digits asked for (1..17).
double roundedTo(double value, int significantDigits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, heldFinite(value));
    return heldFinite(std::strtod(buffer, nullptr));
}

// Plain decimal: an optional minus, digits, and a fraction without trailing zeros.
bool isPlainDecimal(const std::string& text)
{
    size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    const size_t start = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == start || (text[start] == '0' && i - start > 1))
        return false;
    if (i == text.size())
        return true;
    if (text[i] != '.' || text.back() == '0' || i + 1 == text.size())
        return false;
    for (++i; i < text.size(); ++i)
        if (!isDigit(text[i]))
            return false;
    return true;
}

template <typename T>
void checkRounding(double value)
{
    const T rounded = roundHalfEven<T>(value);
    if (std::isnan(value)) {
        require(rounded == 0, "NaN must round to 0", show(value));
        return;
    }
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= low || value >= high)
        return;
    const double distance = std::fabs(static_cast<double>(rounded) - value);
    require(distance <= 0.5, "rounding went past the nearest integer", show(value));
    if (distance == 0.5)
        require(rounded % 2 == 0, "a half must go to the even neighbour", show(value));
}

void checkNumber(double value, unsigned char digitsByte)
{
    checkRounding<std::int16_t>(value);
    checkRounding<std::int32_t>(value);
    checkRounding<std::int64_t>(value);
    checkRounding<std::uint8_t>(value);
    const std::int32_t floored = intFloor(value);
    if (!std::isnan(value) && value > -2147483648.0 && value < 2147483647.0)
        require(floored <= value && value < floored + 1.0, "intFloor", show(value));

    // Any digit count is accepted, the ones that mean something (1..17) are checked exactly.
    const int asked = static_cast<int>(digitsByte % 48) - 8;
    const int digits = asked < 1 ? 1 : asked > 17 ? 17 : asked;
    const std::string text = plainDecimal(value, asked);
    require(isPlainDecimal(text), "plainDecimal must give plain decimal text", text);
    const double expected = std::isnan(value) ? 0 : roundedTo(value, digits);
    require(parsenum(text) == expected, "plainDecimal then parsenum", show(value) + " -> " + text);

    const float single = static_cast<float>(value);
    const std::string shown = singleText(single);
    require(isPlainDecimal(shown), "singleText must give plain decimal text", shown);
    const double singleExpected = std::isnan(single) ? 0 : roundedTo(single, 7);
    require(parsenum(shown) == singleExpected, "singleText then parsenum", show(single) + " -> " + shown);
    const std::string line = numberLine(single);
    const std::string sign = shown[0] == '-' ? "" : " ";
    require(line == sign + shown + " \r\n", "numberLine layout", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double parsed = parsenum(text);
    require(std::isfinite(parsed), "parsenum must be finite", show(parsed));
    require(!(parsed == 0 && std::signbit(parsed)), "parsenum must not give -0", std::string(text));
    const double reference = referenceParse(text);
    if (!std::isnan(reference))
        require(parsed == reference, "parsenum differs from the reference", show(parsed) + " vs " + show(reference));

    const unsigned char digitsByte = size > 0 ? data[size - 1] : 7;
    checkNumber(parsed, digitsByte);
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkNumber(raw, digitsByte);
    }
    return 0;
}
