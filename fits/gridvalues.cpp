#include "fits/gridvalues.h"

#include "fits/frameview.h"

#include <cmath>
#include <limits>

namespace crescent::fits {
namespace {

constexpr double largestCount = 65535;
constexpr double largestDouble = std::numeric_limits<double>::max();

}  // namespace

ValueUnits gridUnits(const ValueSpan& values, int digits)
{
    if (values.counts)
        return {0, 1, digits};
    if (!(values.max > values.min))  // one value alone: nothing to spread, it stands at 0
        return {values.min, 1, digits};
    // Halves, so a span wider than the largest double does not overflow; exact otherwise.
    return {values.min, (values.max / 2 - values.min / 2) / (largestCount / 2), digits};
}

double gridValue(double value, const ValueUnits& units)
{
    if (std::isnan(value))
        return 0;
    if (std::isinf(value))
        return value > 0 ? largestCount : 0;
    return units.gridValue(value);
}

ImageExtent fillGrid(ImageGrid& grid, const std::vector<double>& cells, const Window& window,
                     const ValueUnits& units)
{
    grid.fill(0);
    const ImageExtent extent{static_cast<int>(window.columns), static_cast<int>(window.rows)};
    for (int y = 0; y < extent.rows; ++y) {
        const double* cell = cells.data() + static_cast<size_t>(windowRowAt(window, y)) * size_t(extent.columns);
        double* row = grid.row(y);
        if (units.identity()) {
            // Only a blank (NaN, which fails every comparison) or an infinity needs more.
            for (int x = 0; x < extent.columns; ++x)
                row[x] = std::fabs(cell[x]) <= largestDouble ? cell[x] : gridValue(cell[x], units);
        } else {
            for (int x = 0; x < extent.columns; ++x)
                row[x] = gridValue(cell[x], units);
        }
    }
    return extent;
}

ImageExtent fillGrid(ImageGrid& grid, const std::vector<double>& cells, const Window& window,
                     const ValueSpan& values)
{
    return fillGrid(grid, cells, window, gridUnits(values));
}

}  // namespace crescent::fits
