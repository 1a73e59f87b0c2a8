#include "fits/gridvalues.h"

#include "fits/imagetext.h"

#include <cmath>

namespace crescent::fits {

double gridValue(double value, const ValueSpan& values)
{
    if (std::isnan(value))
        return 0;
    if (values.counts)
        return value;
    if (!(values.max > values.min))  // one value alone: nothing to spread
        return 0;
    return countIn(value, values.min, values.max);
}

ImageExtent fillGrid(ImageGrid& grid, const std::vector<double>& cells, const Window& window,
                     const ValueSpan& values)
{
    grid.fill(0);
    const ImageExtent extent{static_cast<int>(window.columns), static_cast<int>(window.rows)};
    for (int y = 0; y < extent.rows; ++y) {
        const double* cell = cells.data() + static_cast<size_t>(extent.rows - 1 - y) * size_t(extent.columns);
        double* row = grid.row(y);
        if (values.counts) {
            // Blank cells (NaN) become 0; a NaN never compares equal to itself.
            for (int x = 0; x < extent.columns; ++x)
                row[x] = cell[x] == cell[x] ? cell[x] : 0;
        } else {
            for (int x = 0; x < extent.columns; ++x)
                row[x] = gridValue(cell[x], values);
        }
    }
    return extent;
}

}  // namespace crescent::fits
