#pragma once
// What the screen must show, worked out here from the documented rules and independently of
// the program: the display level of a value, the colour tables of the schemes, the blur.

#include <QRgb>

#include <array>
#include <cmath>

namespace expected {

using Table = std::array<QRgb, 1001>;

// The level of a value in the display range 0..65535 without boosts (halves to even).
int level(double value);

Table positiveGrey();
Table negativeGrey();
Table rainbow();

// The blur kernel's output for an interior cell, from a value lookup.
template <typename Lookup>
int blur(const Lookup& at, int x, int y)
{
    const double sum = static_cast<double>(at(x, y - 1)) + at(x - 1, y) + at(x, y) + at(x + 1, y) + at(x, y + 1);
    return static_cast<int>(std::nearbyint(sum / 5));
}

}  // namespace expected
