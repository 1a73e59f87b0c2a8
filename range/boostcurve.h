#pragma once
// The boost curve: the blended boost exponent sampled at 101 points across the range.

#include "core/levelrule.h"

#include <array>

namespace crescent {

struct CurvePoint {
    double curvex = 0;  // position in the range, k / 100
    double curvey = 0;  // log10 of the gain there: the blended exponent
};

constexpr int curvePointCount = 101;

std::array<CurvePoint, curvePointCount> boostCurvePoints(const Boosts& boosts);

}  // namespace crescent
