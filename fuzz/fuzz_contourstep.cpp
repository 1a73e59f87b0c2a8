// The contour count as typed -> the band width, and the table the scheme that the count
// selects builds from it, against the rule written out plainly: at least one level,
// 1000 / levels rounded halves to even into 16 bits, at least one level wide; white first,
// then black, grey at both ends.

#include "core/colourtable.h"
#include "core/numbers.h"
#include "display/colourschemes.h"

#include "fuzz/fuzzcheck.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

using namespace crescent;

namespace {

int referenceStep(std::string_view text)
{
    double contlevels = parsenum(text);
    if (contlevels < 1)
        contlevels = 1;
    const double width = std::nearbyint(1000 / contlevels);  // default rounding: halves to even
    // 1000 / contlevels lies in (0, 1000]: it always fits in 16 bits.
    const int contstep = static_cast<int>(width);
    return contstep < 1 ? 1 : contstep;
}

Colour referenceBand(int level, int contstep)
{
    if (level == 0 || level == 1000)
        return rgb(175, 175, 175);
    const int k = level / contstep;
    return k % 2 == 0 ? rgb(255, 255, 255) : rgb(0, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    require(std::fegetround() == FE_TONEAREST, "rounding mode", "");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int16_t contstep = contourStep(text);
    const int expected = referenceStep(text);
    require(contstep == expected, "band width differs from the rule", text);
    require(contstep >= 1 && contstep <= 1000, "band width outside 1..1000", text);

    std::mt19937 generator;
    SchemeInputs inputs{generator, text};
    const ColourTable table = schemeOfNumlevels().fill(inputs);
    for (int level = 0; level <= 1000; ++level)
        require(table[static_cast<std::size_t>(level)] == referenceBand(level, contstep), "band colour", text);
    return 0;
}
