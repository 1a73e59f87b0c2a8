#pragma once
// The boost curve: the blended boost exponent sampled at 101 points across the range.

#include "core/levelrule.h"

#include <array>
#include <string>

namespace crescent {

struct CurvePoint {
    double curvex = 0;  // position in the range, k / 100
    double curvey = 0;  // log10 of the gain there: the blended exponent
};

constexpr int curvePointCount = 101;

std::array<CurvePoint, curvePointCount> boostCurvePoints(const Boosts& boosts);

// The factor a boost exponent stands for, 10 to the exponent, with three significant digits
// as the scale beside the curve reads: "x 0.100", "x 1.58", "x 10.0".
std::string boostFactorText(double exponent);

}  // namespace crescent
