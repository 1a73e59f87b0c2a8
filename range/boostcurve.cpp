#include "range/boostcurve.h"

#include <cmath>

namespace crescent {

std::array<CurvePoint, curvePointCount> boostCurvePoints(const Boosts& boosts)
{
    std::array<CurvePoint, curvePointCount> points;
    for (int k = 0; k < curvePointCount; ++k) {
        const double curvex = k / 100.0;
        points[k] = {curvex, std::log10(Boostgain(curvex, boosts))};
    }
    return points;
}

}  // namespace crescent
