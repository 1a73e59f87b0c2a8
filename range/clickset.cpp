/*
 * Turns a clicked pixel value into a range end, and a pixel value into a scroll bar position.
 */
#include "range/clickset.h"

#include "core/levelrule.h"
#include "core/numbers.h"

namespace crescent {

double brightEndFor(double clickval, double darkval)
{
    // A click at 100 with darkval 300 gives 301.
    const double bright = clickval > darkval ? clickval : darkval + 1;
    return bright > maxval ? maxval : bright;
}

double darkEndFor(double clickval, double brightval)
{
    const double dark = clickval < brightval ? clickval : brightval - 1;
    return dark < 0 ? 0 : dark;
}

std::int32_t scrollPositionFor(double value)
{
    return toInt32(value * 1000 / maxval);
}

}  // namespace crescent
