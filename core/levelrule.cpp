#include "core/levelrule.h"

#include "core/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

namespace {

// Steps 1 to 3 of the rule: frac, gain and the level before it is clamped and rounded.
Level gainedLevel(double v, double darkval, double brightval, const Boosts& boosts, double& unrounded)
{
    Level result;
    if (darkval <= v && v <= brightval) {
        result.inRange = true;
        result.frac = (v - darkval) / (brightval - darkval);
        result.gain = static_cast<float>(Boostgain(result.frac, boosts));
    }
    unrounded = static_cast<double>(result.gain) * (1000.0 / (brightval - darkval)) * (v - darkval);
    return result;
}

// A bound on |d2/dv2| of 1000 g(r) r, r = (v - darkval) / (brightval - darkval), with the
// gain g = 10^e exact: e blends two boosts by cos^2 and sin^2 of pival r, so |e'| <= pival D
// and |e''| <= 2 pival^2 D for D the larger step between the blended boosts, and g <= 10^(the
// largest boost). Infinite where the gain may leave single precision's normal numbers,
// whose rounding error is then no longer relative.
double bendBound(double darkval, double brightval, const Boosts& boosts)
{
    const double highest = std::max({boosts.darkexp, boosts.midexp, boosts.brightexp});
    const double lowest = std::min({boosts.darkexp, boosts.midexp, boosts.brightexp});
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (!(highest < 30 && lowest > -30))
        return infinity;  // also NaN
    const double steepest = std::max(std::fabs(boosts.midexp - boosts.darkexp), std::fabs(boosts.midexp - boosts.brightexp));
    const double slope = std::log(10.0) * pival * steepest;  // bounds |g'| / g
    const double curve = slope * slope + std::log(10.0) * 2 * pival * pival * steepest;  // bounds |g''| / g
    const double width = brightval - darkval;
    return 1000 * std::pow(10.0, highest) * (2 * slope + curve) / (width * width);
}

}  // namespace

Level valueToLevel(double v, double darkval, double brightval, const Boosts& boosts)
{
    double unrounded = 0;
    Level result = gainedLevel(v, darkval, brightval, boosts, unrounded);
    result.level = clampedLevel(unrounded);
    return result;
}

std::int32_t levelWithoutGain(double v, double darkval, double brightval)
{
    return clampedLevel((1000.0 / (brightval - darkval)) * (v - darkval));
}

LevelSteps::LevelSteps(double darkval, double brightval, const Boosts& boosts)
    : darkval_(darkval), brightval_(brightval), boosts_(boosts), flat_(boosts.flat()),
      bend_(bendBound(darkval, brightval, boosts))
{
}

double LevelSteps::unrounded(double v) const
{
    double result = 0;
    gainedLevel(v, darkval_, brightval_, boosts_, result);
    return result;
}

std::int32_t LevelSteps::rounded(double unrounded)
{
    return clampedLevel(unrounded);
}

std::int32_t LevelSteps::levelThroughout(double from, double to, double unroundedFrom, double unroundedTo) const
{
    const std::int32_t atFrom = clampedLevel(unroundedFrom);
    if (flat_) {
        // A gain of 1 everywhere: (1000 / width) (v - darkval), each step rounded, never
        // turns back as v grows, nor does the rounded level; so the ends settle it.
        return atFrom == clampedLevel(unroundedTo) ? atFrom : -1;
    }
    // Inside the range and on one side of its middle, where the gain's formula changes, the
    // exact curve lies within its chord and the bend's bound (a quarter of bend h^2, twice
    // what it can be), and the computed one within 2^-20 of it relative (the gain's single
    // precision is 2^-24, all else far less) or 2^-20 absolute.
    if (!(darkval_ <= from && to <= brightval_))
        return -1;
    const double width = brightval_ - darkval_;
    if (((from - darkval_) / width < 0.5) != ((to - darkval_) / width < 0.5))
        return -1;
    const double span = to - from;
    const double margin = bend_ * span * span / 4 + (std::max(std::fabs(unroundedFrom), std::fabs(unroundedTo)) + 1) * 0x1p-20;
    if (!std::isfinite(margin))
        return -1;
    const std::int32_t lowest = clampedLevel(std::min(unroundedFrom, unroundedTo) - margin);
    const std::int32_t highest = clampedLevel(std::max(unroundedFrom, unroundedTo) + margin);
    return lowest == highest ? lowest : -1;
}

}  // namespace crescent
