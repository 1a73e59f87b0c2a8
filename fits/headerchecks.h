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

// The header of the HDU after the current one, read as plain bytes before CFITSIO is asked to
// move there. Nothing when it is fine, or when there is no whole header to read (CFITSIO then
// finds no HDU there either).
std::optional<std::string> nextHeaderProblem(fitsfile* file);

// The current HDU, when it is a tile-compressed image: the image CFITSIO made of it against
// its keywords, and each tile's data against the pixels the tile must hold.
std::optional<std::string> tileProblem(fitsfile* file);

// The current image HDU's BSCALE, BZERO and BLANK, for pixels of type `bitpix`.
std::optional<std::string> scalingProblem(fitsfile* file, int bitpix);

}  // namespace crescent::fits
