/*
 * Limits a magnification to the dialog's range and converts it to a scroll bar position.
 */
#include "zoom/magnification.h"

#include "core/numbers.h"

namespace crescent {

float clampMagnification(float magnification)
{
    // A plain less-than test would be false for NaN and let it through.
    if (!(magnification >= lowestMagnification))  // also NaN
        return lowestMagnification;
    return magnification > highestMagnification ? highestMagnification : magnification;
}

std::int32_t zoomlevelFor(float magnification)
{
    return toInt32(static_cast<double>(magnification) * 10);
}

}  // namespace crescent
