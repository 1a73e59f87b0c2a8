#include "range/autorange.h"

#include "core/levelrule.h"
#include "range/clickset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace crescent {

// Beyond 2^53 numbers lie more than 1 apart and the next one up is taken; at the top of
// the doubles the dark end steps down instead.
RangeEnds keptApart(double darkval, double brightval)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (brightval - darkval >= 1)
        return {darkval, brightval};
    brightval = std::max(darkval + 1, std::nextafter(darkval, infinity));
    if (std::isinf(brightval)) {
        brightval = darkval;
        darkval = std::min(brightval - 1, std::nextafter(brightval, -infinity));
    }
    return {darkval, brightval};
}

std::optional<RangeEnds> autoRange(const ImageGrid& imgdata, const ImageExtent& extent)
{
    const int columns = std::clamp(extent.columns, 0, gridWidth);
    const int rows = std::clamp(extent.rows, 0, gridHeight);
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; ++y) {
        const double* row = imgdata.row(y);
        for (int x = 0; x < columns; ++x)
            if (std::isfinite(row[x]))
                values.push_back(row[x]);
    }
    if (values.empty())
        return std::nullopt;

    // The two places in whole numbers, so no rounding of 0.005 or 0.995 moves them.
    const std::size_t last = values.size() - 1;
    const std::size_t darkAt = last * 5 / 1000;
    const std::size_t brightAt = (last * 995 + 999) / 1000;
    // Only the two order statistics are needed: after the first selection every value
    // before brightAt is at most v[brightAt], so the second looks only there.
    const auto begin = values.begin();
    std::nth_element(begin, begin + static_cast<std::ptrdiff_t>(brightAt), values.end());
    std::nth_element(begin, begin + static_cast<std::ptrdiff_t>(darkAt), begin + static_cast<std::ptrdiff_t>(brightAt) + 1);
    return keptApart(values[darkAt], values[brightAt]);
}

RangeBarPositions rangeBarPositionsFor(const RangeEnds& ends)
{
    constexpr std::int32_t lastPosition = 1000;  // the bars' scale, thousandths of maxval
    const std::int32_t darkest = std::min(scrollPositionFor(std::clamp(ends.darkval, 0.0, maxval)), lastPosition - 1);
    const std::int32_t brightest = std::max(scrollPositionFor(std::clamp(ends.brightval, 0.0, maxval)), darkest + 1);
    return {darkest, brightest};
}

}  // namespace crescent
