#pragma once
// A frame's values as the grid holds them: a frame of whole counts 0..65535 as it is; any
// other mapped linearly from its minimum..maximum onto whole counts 0..65535, so the range
// bars, contour levels and colour bar mean what they mean for a camera's counts. Blank is 0.

#include "core/imageextent.h"
#include "core/imagegrid.h"
#include "fits/frame.h"

#include <vector>

namespace crescent::fits {

double gridValue(double value, const ValueSpan& values);

// Clears the grid to 0 and puts the window's cells (bottom row first) in its top-left
// corner, the window's top row at grid row 0. Returns the block it filled.
ImageExtent fillGrid(ImageGrid& grid, const std::vector<double>& cells, const Window& window,
                     const ValueSpan& values);

}  // namespace crescent::fits
