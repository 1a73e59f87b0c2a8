#include "range/boostcurve.h"

#include <cmath>
#include <cstdio>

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

std::string boostFactorText(double exponent)
{
    // Exponents lie in -1..1, so the factor's first digit sits by the exponent's sign.
    const int decimals = exponent < 0 ? 3 : exponent < 1 ? 2 : 1;
    char text[32];
    std::snprintf(text, sizeof text, "x %.*f", decimals, std::pow(10.0, exponent));
    return text;
}

}  // namespace crescent
