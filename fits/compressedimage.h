#pragma once
// A tile-compressed image: what its header says, checked to make sense, and each tile's
// stream walked by its codec's check before CFITSIO decodes it.

#include "fits/headercards.h"
#include "fits/ricetiles.h"

#include <fitsio.h>

#include <optional>
#include <string>
#include <vector>

namespace crescent::fits::checks {

enum class Compression { rice, gzip1, gzip2, hcompress, plio };

struct Layout {
    Compression compression = Compression::rice;
    std::string compressionName;
    long long bitpix = 0;
    bool quantized = false;  // float pixels held as scaled whole numbers
    std::vector<long long> sizes;
    std::vector<long long> tile;
    long long tiles = 1;
    RiceParameters rice;

    bool gzip() const { return compression == Compression::gzip1 || compression == Compression::gzip2; }
};

// What a compressed image's header says, once it has been found to make sense; nothing for
// a header that is no compressed image.
std::optional<Layout> compressedLayout(const Header& header);

// The image CFITSIO made of the header must be the one the header describes.
void checkImageAgainstLayout(fitsfile* file, const Layout& layout);

// Every tile of the table whose data lies in [dataStart, dataEnd).
void checkTiles(fitsfile* file, const Header& header, const Layout& layout, LONGLONG dataStart, LONGLONG dataEnd);

}  // namespace crescent::fits::checks
