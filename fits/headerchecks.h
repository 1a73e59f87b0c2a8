#pragma once
// Checks that keep what CFITSIO would obey blindly out of its readers. CFITSIO trusts a
// tile-compressed image's keywords and tiles: a tile size of 0 divides by zero as soon as it
// reads the header, a pixel type the tiles do not hold reads past its buffers, a tile that
// does not inflate leaks. And it applies any BSCALE, BZERO and BLANK, even 0 or NaN.
// Each check gives what is wrong, in words that read after "HDU n: ", or nothing.

#include <fitsio.h>

#include <optional>
#include <string>

namespace crescent::fits {

// Each check that reads the file is told how many bytes it holds: CFITSIO's memory driver
// reads wherever a header points, even past the memory's end.

// The header of the HDU after the current one, read as plain bytes before CFITSIO is asked to
// move there (which it must not be when there is no whole header to read).
struct NextHeader {
    bool exists = false;
    std::optional<std::string> problem;
};
NextHeader checkNextHeader(fitsfile* file, long long fileSize);

// The current HDU: its data must lie in the file, and when it is a tile-compressed image, the
// image CFITSIO made of it must match its keywords and each tile's data the pixels it holds.
std::optional<std::string> dataProblem(fitsfile* file, long long fileSize);

// The current image HDU's BSCALE, BZERO and BLANK, for pixels of type `bitpix`.
std::optional<std::string> scalingProblem(fitsfile* file, int bitpix);

}  // namespace crescent::fits
