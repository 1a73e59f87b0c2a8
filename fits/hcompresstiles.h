#pragma once
// HCOMPRESS_1 tiles: what their header says of the coding, and a tile's stream walked as
// CFITSIO's decoder walks it.

#include "fits/headercards.h"

#include <vector>

namespace crescent::fits::checks {

// ZVAL1 and ZVAL2, and the tile's shape (ZTILEn) for a coding of flat tiles.
void checkHcompressParameters(const Header& header, const std::vector<long long>& tile);

// CFITSIO's HCOMPRESS decoder trusts its stream: it fills the size the stream claims, reads
// on past the stream's end and leaks its scratch memory on a bad code. So the stream is walked
// first as the decoder walks it (four quadrants of bit planes, each written plainly or as a
// quadtree of Huffman codes, then a sign bit for each pixel not 0), keeping only which pixels
// are not 0.
void checkHcompressStream(const std::vector<unsigned char>& stream, long long rows, long long columns, long long row);

}  // namespace crescent::fits::checks
