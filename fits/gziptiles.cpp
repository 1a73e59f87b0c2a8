/*
 * Inflates a gzip tile into memory in one call and throws a Problem unless the stream ends
 * properly and yields exactly the bytes expected.
 */
#include "fits/gziptiles.h"

#include "fits/headercards.h"

#include <zlib.h>

#include <string>

namespace crescent::fits::checks {

void checkInflates(const std::vector<unsigned char>& stream, long long expected, long long row)
{
    const std::string tile = "tile " + std::to_string(row);
    z_stream inflater {};
    if (inflateInit2(&inflater, 15 + 16) != Z_OK)  // gzip, as CFITSIO writes it
        throw Problem{"no memory to check " + tile};
    // With one spare byte a stream that is too long cannot pass: it either writes the extra byte
    // and fails the size test, or runs out of room before Z_STREAM_END.
    std::vector<unsigned char> out(size_t(expected) + 1);
    inflater.next_in = const_cast<unsigned char*>(stream.data());
    inflater.avail_in = static_cast<uInt>(stream.size());
    inflater.next_out = out.data();
    inflater.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&inflater, Z_FINISH);
    const long long produced = static_cast<long long>(inflater.total_out);
    inflateEnd(&inflater);
    if (result != Z_STREAM_END)
        throw Problem{tile + " is not a whole gzip stream"};
    if (produced != expected)
        throw Problem{tile + " inflates to " + std::to_string(produced) + " bytes, not the "
            + std::to_string(expected) + " its pixels take"};
}

}  // namespace crescent::fits::checks
