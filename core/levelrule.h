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

}  // namespace crescent
