/*
 * Chooses which blocks of an image go into the grid, then averages the pixels of each block into
 * one cell. placeWindow settles the size first and the position second, and readWindow relies on
 * its result lying wholly inside the image. Sizes count blocks while corners count FITS pixels, so
 * the two are converted through the bin throughout.
 */
#include "fits/window.h"

#include "core/imagegrid.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace crescent::fits {

Window placeWindow(long long width, long long height, long long bin, std::optional<Corner> corner)
{
    Window window;
    window.bin = bin;
    // Whole blocks only: pixels left over by the division never make a cell. `bin` must be at
    // least 1, as it divides both sizes.
    window.columns = std::min<long long>(gridWidth, width / bin);
    window.rows = std::min<long long>(gridHeight, height / bin);
    if (window.columns == 0 || window.rows == 0)
        throw InputError("binning " + std::to_string(bin) + " x " + std::to_string(bin) + " leaves nothing of a "
            + std::to_string(width) + " x " + std::to_string(height) + " image");
    if (!corner) {
        // An 800 x 600 image at bin 2 gives 375 x 242 cells, or 750 x 484 pixels, so left is 1 +
        // 50 / 2 = 26 and bottom 1 + 116 / 2 = 59. An odd spare pixel falls to the right or top.
        window.left = 1 + (width - window.pixelColumns()) / 2;
        window.bottom = 1 + (height - window.pixelRows()) / 2;
        return window;
    }
    // The + 1 is for 1-based pixels: 750 of 800 columns can start at 51 at the latest and then end
    // at 800.
    const long long lastLeft = width - window.pixelColumns() + 1;
    const long long lastBottom = height - window.pixelRows() + 1;
    if (corner->x > lastLeft || corner->y > lastBottom)
        throw InputError("a " + std::to_string(window.pixelColumns()) + " x " + std::to_string(window.pixelRows())
            + " window at corner " + std::to_string(corner->x) + "," + std::to_string(corner->y)
            + " runs off the image (the corner can go up to " + std::to_string(lastLeft) + ","
            + std::to_string(lastBottom) + ")");
    window.left = corner->x;
    window.bottom = corner->y;
    return window;
}

std::vector<double> readWindow(FitsImage& image, long long plane, const Window& window, const ReadWatch& watch)
{
    const long long span = window.pixelColumns();
    const long long bin = window.bin;
    std::vector<double> cells(static_cast<size_t>(window.columns * window.rows));
    // Cells are pixels here, so one read fills them all, blanks included, and `watch` is not
    // called.
    if (bin == 1) {
        image.read(plane, window.left, span, window.bottom, window.rows, cells.data());
        return cells;
    }
    // One pixel row at a time into the sums of a row of blocks, so a large bin costs one
    // row of memory, not bin rows.
    std::vector<double> pixels(static_cast<size_t>(span));
    std::vector<double> sums(static_cast<size_t>(window.columns));
    std::vector<long long> counted(static_cast<size_t>(window.columns));
    for (long long row = 0; row < window.rows; ++row) {
        std::fill(sums.begin(), sums.end(), 0.0);
        std::fill(counted.begin(), counted.end(), 0);
        for (long long y = 0; y < bin; ++y) {
            image.read(plane, window.left, span, window.bottom + row * bin + y, 1, pixels.data());
            const double* pixel = pixels.data();
            for (long long column = 0; column < window.columns; ++column) {
                // `pixel` runs on from block to block without a reset; the span is exactly columns
                // x bin, so it ends with the row.
                for (long long x = 0; x < bin; ++x, ++pixel) {
                    if (!std::isnan(*pixel)) {
                        sums[size_t(column)] += *pixel;
                        ++counted[size_t(column)];
                    }
                }
            }
        }
        for (long long column = 0; column < window.columns; ++column) {
            const size_t at = size_t(column);
            // Dividing by the pixels counted keeps blanks from pulling the mean down: 10, 20, 30
            // and a blank give 20, not 15.
            cells[size_t(row * window.columns + column)] = counted[at] == 0 ? NAN : sums[at] / double(counted[at]);
        }
        // Called once per row of blocks. After a stop the rows above keep the 0.0 they were
        // created with, not NaN.
        if (watch && !watch(double(row + 1) / double(window.rows)))
            break;
    }
    return cells;
}

}  // namespace crescent::fits
