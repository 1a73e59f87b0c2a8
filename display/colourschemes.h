#pragma once
// The six colour schemes: each fills every level 0..1000 of a colour table.

#include "core/colortable.h"

#include <cstdint>
#include <random>
#include <string_view>

namespace crescent {

ColourTable positiveGrey();  // level 0 black, level 1000 white
ColourTable negativeGrey();  // level 0 white, level 1000 black

// Three draws per level, red, green, blue, continuing the generator's sequence.
ColourTable randomColours(std::mt19937& generator);

ColourTable rainbow();    // six bands from black through red, yellow, green, blue, magenta to white
ColourTable tricolour();  // red with a sine-squared green and a cosine-squared blue

// The band width for a count of contour levels as typed: at least one level; a count so
// large that the width would round to 0 gets bands one level wide.
std::int16_t contourStep(std::string_view numlevelsText);

// Alternating white and black bands of `contstep` levels, white first, with light grey
// at levels 0 and 1000.
ColourTable contourBands(std::int16_t contstep);

}  // namespace crescent
