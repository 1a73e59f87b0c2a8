#pragma once
// The zscale range, IRAF's and astropy's ZScaleInterval with its defaults: a line fitted to
// a sample of the image's values, sorted, with the stars and other strays clipped away; the
// range is the sample's median plus and minus the line's slope over the contrast. It keeps
// faint sky visible however bright the few brightest pixels are.

#include "core/imageextent.h"
#include "core/imagegrid.h"
#include "range/autorange.h"

#include <optional>

namespace crescent {

// Over the finite values of the cells inside `extent`, in the grid's order (top row first,
// each row left to right): 1000 samples at an even stride, a fit with rejection at 2.5
// sigma, at most 5 times, giving up (the sample's lowest and highest) when fewer than
// half the sample or than 5 values are left; contrast 0.25. brightval is at least 1 above
// darkval. Nothing when the extent holds no finite value.
std::optional<RangeEnds> zscaleRange(const ImageGrid& imgdata, const ImageExtent& extent);

}  // namespace crescent
