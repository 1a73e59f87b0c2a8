#pragma once
// The six colour schemes: each fills every level 0..1000 of a colour table.

#include "core/colourtable.h"

#include <cstdint>
#include <random>
#include <span>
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

// What a scheme's table may depend on besides the level.
struct SchemeInputs {
    std::mt19937& generator;         // the random draws, never reseeded
    std::string_view numlevelsText;  // the contour count as typed
};

// One colour scheme: its option button in the main window's layout, that button's caption,
// and what it fills colortab with.
struct ColourScheme {
    const char* control;
    const char* caption;
    ColourTable (*fill)(SchemeInputs& inputs);
    bool readsNumlevels = false;  // the scheme that a change of the contour count selects
};

// Every scheme, from top to bottom of the colour scheme panel.
std::span<const ColourScheme> colourSchemes();

// The scheme every image load selects.
const ColourScheme& schemeOnLoad();

// The scheme a change of the contour count selects.
const ColourScheme& schemeOfNumlevels();

}  // namespace crescent
