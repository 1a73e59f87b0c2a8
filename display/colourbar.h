#pragma once
// The colour bar: the whole pixel scale 0..maxval across 1001 positions, each in the colour
// a pixel of that value gets under the display range, without the boosts.

#include "core/colourtable.h"

namespace crescent {

// Entry X is the colour of bar position X (0 at the left end, 1000 at the right).
ColourTable colourBarColumns(const ColourTable& colortab, double darkval, double brightval);
// The colour of bar position x alone, for painting only the positions that show.
Colour colourBarColumn(const ColourTable& colortab, int x, double darkval, double brightval);

// Repaints the colour bar with the colour table over the display range.
class ColourBar {
public:
    virtual void Paintcolorbar() = 0;

protected:
    ~ColourBar() = default;
};

}  // namespace crescent
