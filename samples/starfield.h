#pragma once
// A synthetic CCD star field, and the image file text of a grid: the sample images are
// made with these, and the benchmarks draw a realistic image with them.

#include "core/imagegrid.h"

#include <cstdint>
#include <string>

namespace crescent {

// A few dozen stars as Gaussian spots of different brightness on a sky with a gentle
// gradient, photon and read noise over a bias level; whole counts 0..65535. The same
// seed always gives the same field.
ImageGrid starField(std::uint32_t seed);

// The grid as an image file: whole values, tab-separated, each row ended by CR LF.
std::string imageFileText(const ImageGrid& grid);

}  // namespace crescent
