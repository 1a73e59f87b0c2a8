/*
 * Turns a header's two RICE_1 settings into checked block and pixel sizes, then steps through a
 * tile's bits with them. Both functions throw a Problem at the first misfit; the walk returns
 * nothing, so coming back means the bits lasted for every pixel.
 */
#include "fits/ricetiles.h"

#include "fits/bitreader.h"

#include <algorithm>
#include <string>
#include <utility>

namespace crescent::fits::checks {

RiceParameters riceParameters(const Header& header, long long bitpix)
{
    long long blockSize = header.whole("ZVAL1", 32);
    long long bytePix = header.whole("ZVAL2", 4);
    // ZVAL1 = 4 with ZVAL2 = 32 becomes blocks of 32 pixels at 4 bytes.
    if (blockSize < 16 && bytePix > 8)  // CFITSIO takes them the other way round then
        std::swap(blockSize, bytePix);
    if (blockSize != 16 && blockSize != 32)
        throw Problem{"a RICE_1 block of " + std::to_string(blockSize) + " pixels (ZVAL1) is neither 16 nor 32"};
    const long long pixelBytes = bitpix > 0 ? bitpix / 8 : 4;
    if ((bytePix != 1 && bytePix != 2 && bytePix != 4) || bytePix > pixelBytes)
        throw Problem{"RICE_1 with " + std::to_string(bytePix) + " bytes a pixel (ZVAL2) cannot hold ZBITPIX = "
            + std::to_string(bitpix)};
    return {blockSize, bytePix};
}

void checkRiceStream(const std::vector<unsigned char>& stream, long long pixels, const RiceParameters& rice, long long row)
{
    const int bytes = static_cast<int>(rice.pixelBytes);
    const int codeBits = bytes == 1 ? 3 : bytes == 2 ? 4 : 5;
    const int rawCode = bytes == 1 ? 6 : bytes == 2 ? 14 : 25;  // a block of plain values
    const auto broken = [&] { return Problem{"tile " + std::to_string(row) + " is not RICE_1 data of "
                                  + std::to_string(pixels) + " pixels"}; };
    // Tested first, because the unsigned subtraction below would wrap on a shorter stream.
    if (stream.size() < size_t(bytes))
        throw broken();
    BitReader bits(stream.data() + bytes, stream.size() - size_t(bytes));  // after the first pixel
    for (long long done = 0; done < pixels; done += rice.blockPixels) {
        // The last block may be short: 100 pixels in blocks of 32 leave 4.
        const long long inBlock = std::min(rice.blockPixels, pixels - done);
        const std::optional<unsigned> code = bits.read(codeBits);
        if (!code)
            throw broken();
        const int split = static_cast<int>(*code) - 1;
        if (split < 0)
            continue;  // every difference 0
        for (long long pixel = 0; pixel < inBlock; ++pixel) {
            // With 4-byte pixels, code 26 gives split 25 and 32 plain bits a pixel; code 4 gives
            // split 3: zeros closed by a one, then 3 low bits.
            const bool read = split == rawCode ? bits.skip(8 * bytes) : bits.skipZerosAndOne() && bits.skip(split);
            if (!read)
                throw broken();
        }
    }
}

}  // namespace crescent::fits::checks
