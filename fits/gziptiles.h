#pragma once
// GZIP_1 and GZIP_2 tiles, and the float tiles kept gzipped as they are.

#include <vector>

namespace crescent::fits::checks {

// CFITSIO reads as many bytes as the tile must hold, whatever the stream inflates to, and
// leaks when the stream breaks off: the stream must inflate whole, to exactly that size.
void checkInflates(const std::vector<unsigned char>& stream, long long expected, long long row);

}  // namespace crescent::fits::checks
