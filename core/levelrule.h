#pragma once
// The value-to-level rule: how a pixel value becomes a display level 0..1000 through the
// display range and the brightness boosts. The display pass and plotpix both use it.

#include <cstdint>

namespace crescent {

constexpr double pival = 3.14159;  // the boost curve's pi, as written, not the full constant
constexpr double maxval = 65535;   // full-scale pixel value
constexpr int maxLevel = 1000;

struct Boosts {
    double darkexp = 0;
    double midexp = 0;
    double brightexp = 0;

    bool flat() const { return darkexp == 0 && midexp == 0 && brightexp == 0; }
};

// The display range darkval..brightval, shown as levels 0..1000, and the boosts over it.
struct DisplayRange {
    double darkval = 0;
    double brightval = maxval;
    Boosts boosts;  // darkexp, midexp, brightexp
};

// Gain for a relative position r in the display range: 10 to the exponent blended from
// the dark, middle and bright boosts.
double Boostgain(double r, const Boosts& boosts);

struct Level {
    std::int32_t level = 0;
    bool inRange = false;  // darkval <= v <= brightval; frac and gain are meaningful only then
    double frac = 0;
    float gain = 1;
};

// Steps 1 to 4 of the rule; the colour is colortab[level]. The level is clamped to
// 0..1000 before the integer conversion, so huge, infinite or NaN values stay defined.
Level valueToLevel(double v, double darkval, double brightval, const Boosts& boosts);

// The rule with a gain of 1, as the colour bar uses it.
std::int32_t levelWithoutGain(double v, double darkval, double brightval);

// The rule for one set of settings over stretches of values: the level is a step function of
// the value, so a stretch that holds no step has one level, and a pass need not work out
// the gain for each value in it.
class LevelSteps {
public:
    LevelSteps(double darkval, double brightval, const Boosts& boosts);

    // The level before it is clamped and rounded: valueToLevel(v).level is rounded(unrounded(v)).
    double unrounded(double v) const;
    static std::int32_t rounded(double unrounded);

    // The level every value from `from` to `to` (from < to) has, given their unrounded
    // levels; -1 where the stretch may hold a step. Never a level that some value in it
    // does not have.
    std::int32_t levelThroughout(double from, double to, double unroundedFrom, double unroundedTo) const;

private:
    double darkval_, brightval_;
    Boosts boosts_;
    bool flat_;
    double bend_;  // the most |d2/dv2| of the exact unrounded level inside the range
};

}  // namespace crescent
