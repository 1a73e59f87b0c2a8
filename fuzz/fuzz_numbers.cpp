// Text-to-number and number-to-text: parsenum against a plain reading of the same grammar by
// the C library, the integer roundings, and plainDecimal read back by parsenum.

#include "../tests/support/referencenumbers.h"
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

// The detail string is built by the caller even when the check holds. A failure aborts, which
// libFuzzer reports as a crash and saves the input for.
void require(bool holds, const char* what, const std::string& detail)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// Seventeen significant digits tell any two different doubles apart, so a failure message pins
// down the exact value.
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
    // The precision of %e counts digits after the point, hence the minus one: 1234.5 to 3 digits
    // prints as 1.23e+03 and reads back as 1230.
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, reference::heldFinite(value));
    // Rounding up can leave the range of a double: the largest one at a single digit prints as
    // 2e+308, which strtod turns into infinity.
    return reference::heldFinite(std::strtod(buffer, nullptr));
}

// Plain decimal: an optional minus, digits, and a fraction without trailing zeros.
bool isPlainDecimal(const std::string& text)
{
    // A lone "-" is not taken as a sign, so it fails below for want of digits, as empty text does.
    size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    const size_t start = i;
    while (i < text.size() && reference::isDigit(text[i]))
        ++i;
    // A leading zero is allowed only as the whole integer part: "0.5" passes, "05" does not.
    if (i == start || (text[start] == '0' && i - start > 1))
        return false;
    // Whole numbers leave here, before the trailing zero test, so "100" is accepted while "1.00"
    // is not.
    if (i == text.size())
        return true;
    if (text[i] != '.' || text.back() == '0' || i + 1 == text.size())
        return false;
    for (++i; i < text.size(); ++i)
        if (!reference::isDigit(text[i]))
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
    // At or beyond the limits of T the call must only return; the half-unit distance is checked
    // strictly between them.
    if (value <= low || value >= high)
        return;
    const double distance = std::fabs(static_cast<double>(rounded) - value);
    require(distance <= 0.5, "rounding went past the nearest integer", show(value));
    // For 2.5 both 2 and 3 lie 0.5 away, and only 2 passes.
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
    // Adding 1.0 makes the sum a double, so it cannot overflow the integer.
    if (!std::isnan(value) && value > -2147483648.0 && value < 2147483647.0)
        require(floored <= value && value < floored + 1.0, "intFloor", show(value));

    // Any digit count is accepted, the ones that mean something (1..17) are checked exactly.
    const int asked = static_cast<int>(digitsByte % 48) - 8;
    // The byte gives -8 to 39. plainDecimal gets that number as it is and must act as if it were
    // held to 1..17.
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
    // A minus takes the place of the leading blank: 2.5 gives " 2.5 \r\n" and -2.5 gives "-2.5
    // \r\n".
    const std::string sign = shown[0] == '-' ? "" : " ";
    require(line == sign + shown + " \r\n", "numberLine layout", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double parsed = parsenum(text);
    require(std::isfinite(parsed), "parsenum must be finite", show(parsed));
    // The sign bit needs its own check because -0 == 0 holds, so the comparison with the reference
    // would miss it.
    require(!(parsed == 0 && std::signbit(parsed)), "parsenum must not give -0", std::string(text));
    const double expected = reference::parse(text);
    require(parsed == expected, "parsenum differs from the reference", show(parsed) + " vs " + show(expected));

    const unsigned char digitsByte = size > 0 ? data[size - 1] : 7;
    checkNumber(parsed, digitsByte);
    // The same bytes taken as a raw double reach NaN and the infinities, which the parsed value,
    // required to be finite, cannot.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkNumber(raw, digitsByte);
    }
    return 0;
}
