/*
 * Maps a bar position to a pixel value and then to its colour, singly or for the whole bar.
 */
#include "display/colourbar.h"

#include "core/levelrule.h"

#include <cmath>

namespace crescent {

Colour colourBarColumn(const ColourTable& colortab, int x, double darkval, double brightval)
{
    // Position 500 gives 32767.5, floored to 32767; over the range 0..65535 that is level 500.
    const double barval = std::floor((x / 1000.0) * maxval);
    return colortab[levelWithoutGain(barval, darkval, brightval)];
}

ColourTable colourBarColumns(const ColourTable& colortab, double darkval, double brightval)
{
    ColourTable columns;
    for (int x = 0; x < levelCount; ++x)
        columns[x] = colourBarColumn(colortab, x, darkval, brightval);
    return columns;
}

}  // namespace crescent
