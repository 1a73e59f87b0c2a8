/*
 * Scales a value's distance above darkval so that the display range spans 0..1000, applies a gain
 * inside that range, and clamps before rounding, so each result can index a colour table.
 */
#include "core/levelrule.h"

#include "core/numbers.h"

#include <cmath>

namespace crescent {
namespace {

std::int32_t clampedLevel(double level)
{
    if (!(level >= 0))  // also NaN
        return 0;
    if (level > maxLevel)
        return maxLevel;
    return toInt32(level);
}

}  // namespace

double Boostgain(double r, const Boosts& boosts)
{
    if (boosts.flat())
        return 1;  // 10^0 exactly, without the trigonometry: the common case of every pixel
    const double s = std::sin(pival * r);
    const double c = std::cos(pival * r);
    // The squared weights sum to 1: darkexp alone counts at r = 0, midexp almost alone at 0.5,
    // brightexp almost alone at 1.
    const double exponent = r < 0.5 ? boosts.darkexp * (c * c) + boosts.midexp * (s * s)
                                    : boosts.midexp * (s * s) + boosts.brightexp * (c * c);
    return std::pow(10.0, exponent);
}

Level valueToLevel(double v, double darkval, double brightval, const Boosts& boosts)
{
    Level result;
    if (darkval <= v && v <= brightval) {
        result.inRange = true;
        result.frac = (v - darkval) / (brightval - darkval);
        result.gain = static_cast<float>(Boostgain(result.frac, boosts));
    }
    // With darkval equal to brightval the factor is infinite: a value above gives 1000, one below
    // 0, an equal one NaN and so 0.
    result.level = clampedLevel(static_cast<double>(result.gain) * (1000.0 / (brightval - darkval)) * (v - darkval));
    return result;
}

std::int32_t levelWithoutGain(double v, double darkval, double brightval)
{
    return clampedLevel((1000.0 / (brightval - darkval)) * (v - darkval));
}

}  // namespace crescent
