#pragma once
// The auto range: the display range from the image's own values, leaving its darkest and
// its brightest half per cent outside, so faint sky and bright stars both show.

#include "core/imageextent.h"
#include "core/imagegrid.h"

#include <cstdint>
#include <optional>

namespace crescent {

struct RangeEnds {
    double darkval;
    double brightval;
};

// brightval at least 1 above darkval, as the range bars keep it.
RangeEnds keptApart(double darkval, double brightval);

// With the N finite values of the cells inside `extent` sorted as v[0..N-1]: darkval is
// v[floor(0.005 (N - 1))] and brightval v[ceil(0.995 (N - 1))], at least 1 above darkval.
// Nothing when the extent holds no finite value.
std::optional<RangeEnds> autoRange(const ImageGrid& imgdata, const ImageExtent& extent);

// Where the range bars stand for the ends: each at its nearest position, held to 0..1000
// (an end outside 0..65535 puts its bar at the nearer end), Brightest above Darkest.
struct RangeBarPositions {
    std::int32_t darkest;
    std::int32_t brightest;
};
RangeBarPositions rangeBarPositionsFor(const RangeEnds& ends);

}  // namespace crescent
