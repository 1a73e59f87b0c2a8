#pragma once
// PLIO_1 tiles.

#include <vector>

namespace crescent::fits::checks {

// A PLIO_1 tile is a line list of 16-bit words that gives its own length; CFITSIO's decoder
// reads that many words whatever the tile holds. The words are walked as it walks them, up to
// where the tile's pixels are all given.
void checkPlioStream(const std::vector<short>& words, long long pixels, long long row);

}  // namespace crescent::fits::checks
