#pragma once
// The part of an image that fills the 375 x 242 grid: binned into N x N blocks, then cut
// to a window, centred unless its corner is given.

#include "fits/fitsimage.h"

#include <functional>
#include <optional>
#include <vector>

namespace crescent::fits {

struct Corner {
    long long x = 1;  // FITS pixel coordinates, 1-based
    long long y = 1;
};

struct Window {
    long long left = 1;    // FITS pixel of the lower-left corner, 1-based
    long long bottom = 1;
    long long columns = 0; // cells written, each one block of bin x bin pixels
    long long rows = 0;
    long long bin = 1;

    long long pixelColumns() const { return columns * bin; }
    long long pixelRows() const { return rows * bin; }
};

// Throws InputError when binning leaves nothing or the corner puts the window off the image.
Window placeWindow(long long width, long long height, long long bin, std::optional<Corner> corner);

// Told the part of a long read done (0..1) after each pixel row; false stops the read.
using ReadWatch = std::function<bool(double done)>;

// The window's cells, bottom row first: each the mean of its block's pixels that are not
// blank, or NaN when all of them are. Where `watch` stops the read, the cells are unfinished.
std::vector<double> readWindow(FitsImage& image, long long plane, const Window& window, const ReadWatch& watch = {});

}  // namespace crescent::fits
