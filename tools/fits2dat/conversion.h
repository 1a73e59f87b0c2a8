#pragma once
// The whole reading of one image into Crescent's text, after the HDU is chosen: the plane,
// the window, binning, the scale range and what is said about it.

#include "fits/fitsimage.h"
#include "fits/imagetext.h"
#include "tools/fits2dat/options.h"

#include <string>

namespace crescent::fits {

struct Conversion {
    ImageText text;
    // "m51.fits: 1024 x 1024, 16-bit; wrote the centre 375 x 242 to m51.dat"
    std::string summary;
};

// Uses the options' input and output names only in the summary. Throws InputError.
Conversion convertImage(FitsImage& image, const Options& options);

// What OUTPUT "-" stands for.
constexpr const char* standardOutput = "-";

}  // namespace crescent::fits
