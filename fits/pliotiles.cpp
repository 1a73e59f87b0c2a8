#include "fits/pliotiles.h"

#include "fits/headercards.h"

#include <string>

namespace crescent::fits::checks {

void checkPlioStream(const std::vector<short>& words, long long pixels, long long row)
{
    const auto broken = [&] { return Problem{"tile " + std::to_string(row) + " is not PLIO_1 data of "
                                  + std::to_string(pixels) + " pixels"}; };
    const long long count = static_cast<long long>(words.size());
    const auto word = [&](long long at) -> long long {  // 1-based, as the decoder counts
        if (at < 1 || at > count)
            throw broken();
        return words[size_t(at - 1)];
    };
    long long length = word(3);
    long long first = 4;
    if (length <= 0) {  // a long list keeps its length in two words
        length = word(5) * 32768 + word(4);
        first = word(2) + 1;
    }
    if (length <= 0)  // the decoder would give no pixel at all, leaving what memory held
        throw broken();
    long long x = 1;  // the next pixel, 1-based
    for (long long at = first; at <= length && x <= pixels; ++at) {
        const long long value = word(at);
        const long long opcode = value / 4096;  // as the decoder divides a signed word
        const long long data = value & 4095;
        if (opcode == 0 || opcode == 4 || opcode == 5)
            x += data;  // a run of pixels
        else if (opcode == 1)
            word(++at);  // a value in two words
        else if (opcode == 6 || opcode == 7)
            ++x;  // one pixel
    }
}

}  // namespace crescent::fits::checks
