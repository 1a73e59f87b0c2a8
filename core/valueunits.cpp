#include "core/valueunits.h"

#include "core/numbers.h"

#include <charconv>

namespace crescent {

// Through halves, which are exact but for subnormals, so a span wider than the largest
// double (-1.7e308..1.7e308) neither overflows nor changes any other result.
double ValueUnits::shown(double gridValue) const
{
    if (identity())
        return gridValue;
    return 2 * (offset / 2 + gridValue * (scale / 2));
}

double ValueUnits::gridValue(double shown) const
{
    if (identity())
        return shown;
    return (shown / 2 - offset / 2) / (scale / 2);
}

std::string ValueUnits::text(double shown) const
{
    return digits == 0 ? numberText(shown) : significantText(shown, digits);
}

std::string significantText(double value, int digits)
{
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value, std::chars_format::general,
                              digits).ptr;
    return std::string(text, end);
}

}  // namespace crescent
