/*
 * Puts the caption together from coordinates, value and sky position, spelling out NaN and
 * infinities itself instead of passing them to fieldText, and leaving the position out when textAt
 * returns nothing.
 */
#include "fits/pointertext.h"

#include "fits/imagetext.h"

#include <cmath>

namespace crescent::fits {

std::string pointerText(const FramePoint& point, double value, const SkyCoordinates& sky)
{
    std::string text = "x " + fieldText(point.x) + " y " + fieldText(point.y) + " value ";
    if (std::isnan(value))
        text += "blank";
    else if (std::isinf(value))
        text += value > 0 ? "inf" : "-inf";
    else
        text += fieldText(value);
    if (const auto position = sky.textAt(point.x, point.y))
        text += " " + *position;
    return text;
}

}  // namespace crescent::fits
