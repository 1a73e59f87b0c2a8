#include "fits/imagetext.h"

#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace crescent::fits {
namespace {

constexpr double largestCount = 65535;
// Below this a whole double's plain digits are no longer than a count of a 64-bit image.
constexpr double plainLimit = 1e19;
// The longest field ("-2.2250738585072014e-308") with its tab, and a spare.
constexpr long long longestField = 32;

char* writeField(char* at, char* end, double value)
{
    if (std::isinf(value))
        value = std::copysign(std::numeric_limits<double>::max(), value);
    if (value == 0)  // -0 too: the loader never gives -0
        value = 0;
    // 1500 is written as 1500, while 0.5 and 1e20 take the shortest form.
    const bool whole = std::fabs(value) < plainLimit && value == std::trunc(value);
    return whole ? std::to_chars(at, end, value, std::chars_format::fixed).ptr : std::to_chars(at, end, value).ptr;
}

}  // namespace

double countIn(double value, double min, double max)
{
    double count = (value - min) / (max - min) * largestCount;
    // A span past the largest double (-1.7e308..1.7e308) overflows to infinity: its halves
    // do not, and halving is exact but for subnormals, far below what such a span tells
    // apart. A span that fits keeps its results to the bit.
    if (std::isinf(max - min))
        count = (value / 2 - min / 2) / (max / 2 - min / 2) * largestCount;
    return roundHalfEven<std::int32_t>(std::clamp(count, 0.0, largestCount));
}

std::string fieldText(double value)
{
    char buffer[longestField];
    return std::string(buffer, writeField(buffer, buffer + sizeof buffer, value));
}

ImageText imageText(const std::vector<double>& cells, long long columns, long long rows,
    std::optional<ScaleRange> scale)
{
    ImageText result;
    result.text.resize(static_cast<size_t>(columns * rows * longestField + rows * 2));
    char* at = result.text.data();
    char* const end = at + result.text.size();
    for (long long row = rows - 1; row >= 0; --row) {
        const double* cell = cells.data() + row * columns;
        for (long long column = 0; column < columns; ++column) {
            double value = cell[column];
            if (std::isnan(value)) {
                ++result.blanks;
                value = 0;
            } else if (scale) {
                value = countIn(value, scale->min, scale->max);
            } else {
                result.infinities += std::isinf(value);
                result.below += value < 0;
                result.above += value > largestCount;
            }
            if (column > 0)
                *at++ = '\t';
            at = writeField(at, end, value);
        }
        *at++ = '\r';
        *at++ = '\n';
    }
    result.text.resize(static_cast<size_t>(at - result.text.data()));
    return result;
}

}  // namespace crescent::fits
