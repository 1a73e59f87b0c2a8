/*
 * Colours each of the 1001 bar positions by scaling it to a pixel value and looking up that
 * value's level without gain.
 */
#include "display/colorbar.h"

#include "app/levelrule.h"

#include <cmath>

namespace crescent {

ColourTable colourBarColumns(const ColourTable& colortab, double darkval, double brightval)
{
    ColourTable columns;
    for (int x = 0; x < levelCount; ++x) {
        const double barval = std::floor((x / 1000.0) * maxval);
        columns[x] = colortab[levelWithoutGain(barval, darkval, brightval)];
    }
    return columns;
}

}  // namespace crescent
