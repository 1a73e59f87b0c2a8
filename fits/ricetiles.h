#pragma once
// RICE_1 tiles: what their header says of the coding, and a tile's stream walked as CFITSIO's
// decoder walks it.

#include "fits/headercards.h"

#include <vector>

namespace crescent::fits::checks {

struct RiceParameters {
    long long blockPixels = 32;  // ZVAL1: the pixels one code covers
    long long pixelBytes = 4;    // ZVAL2: the bytes a pixel is coded in
};

// ZVAL1 and ZVAL2, for pixels of type `bitpix`.
RiceParameters riceParameters(const Header& header, long long bitpix);

// CFITSIO's Rice decoder reads on past a stream's end for as long as its codes ask, so the
// stream is walked first, as the decoder will walk it, without keeping the pixels.
void checkRiceStream(const std::vector<unsigned char>& stream, long long pixels, const RiceParameters& rice, long long row);

}  // namespace crescent::fits::checks
