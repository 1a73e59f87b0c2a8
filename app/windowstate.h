#pragma once
// Everything the main window's handlers share, with its start-up values. Loop counters
// and other scratch values of a single handler are locals of that handler instead.

#include "core/levelrule.h"
#include "core/colortable.h"
#include "core/imagegrid.h"
#include "display/view.h"

#include <cstdint>
#include <random>
#include <string>

namespace crescent {

struct WindowState {
    ImageGrid imgdata;    // the image
    FilterGrid filtdata;  // output of the last filter pass
    ColourTable colortab{};

    double darkval = 0;          // shown as level 0
    double brightval = maxval;   // shown as level 1000
    Boosts boosts;               // darkexp, midexp, brightexp

    float zoomfac = 1;           // magnification
    double zoomx = 0;            // centre of a magnified view
    float zoomy = 0;
    float fullwidth = 0;         // Picture1's inside size at start-up, in pixels
    double fullheight = 0;
    View view;

    std::string clickmode = "None";  // "None", "Bright" or "Dark"
    int filtmode = 0;                // 0 none, 1 Average, 2 Blur, 3 Crispen, 4 Sharpen
    double frac = 0;                 // where the value under the pointer lies in the range
    std::int16_t starcount = 0;      // stars of the current progress run

    std::mt19937 random;             // never reseeded: the first random table is the same every run
};

}  // namespace crescent
