#pragma once
// A frame's values as the grid holds them: a frame of whole counts 0..65535 as it is; any
// other mapped linearly, unrounded, from its minimum..maximum onto 0..65535, so the range
// bars, contour levels and colour bar mean what they mean for a camera's counts, and every
// value reaches the display pass as exactly as the map allows. The map's ValueUnits turn a
// grid value back into the frame's own. Blank is 0.

#include "core/imageextent.h"
#include "core/imagegrid.h"
#include "core/valueunits.h"
#include "fits/frame.h"

#include <vector>

namespace crescent::fits {

// The map of a frame of values `values`, shown to `digits` significant digits.
ValueUnits gridUnits(const ValueSpan& values, int digits = 15);

// `value` in grid units; a blank 0, an infinity at its end of 0..65535.
double gridValue(double value, const ValueUnits& units);

// Clears the grid to 0 and puts the window's cells (bottom row first) in its top-left
// corner, the window's top row at grid row 0, through `units`. Returns the block it filled.
ImageExtent fillGrid(ImageGrid& grid, const std::vector<double>& cells, const Window& window,
                     const ValueUnits& units);
// The same through the map of a frame of values `values`.
ImageExtent fillGrid(ImageGrid& grid, const std::vector<double>& cells, const Window& window,
                     const ValueSpan& values);

}  // namespace crescent::fits
