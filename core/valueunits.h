#pragma once
// What the grid's values stand for. A FITS frame's grid holds its values mapped linearly
// onto 0..65535, unrounded, so the range bars, contour levels and colour bar work as they
// do for a camera's counts; whatever shows a value to the user turns it back into the
// frame's own. For an image from a text file (and a frame of counts) the map is the identity
// and values are written by the text boxes' number rules.

#include <string>

namespace crescent {

struct ValueUnits {
    double offset = 0;  // the value grid value 0 stands for
    double scale = 1;   // how much one grid unit stands for, above 0
    int digits = 0;     // significant digits a shown value holds; 0: the text boxes' rules

    bool identity() const { return offset == 0 && scale == 1; }
    double shown(double gridValue) const;
    double gridValue(double shown) const;
    // `shown`, a value in the frame's own units, as the user reads it.
    std::string text(double shown) const;
    std::string gridText(double gridValue) const { return text(shown(gridValue)); }
};

// `value` to at most `digits` significant digits, without trailing zeros, in an exponent
// where that is shorter ("1e+06"), as a FITS value is written.
std::string significantText(double value, int digits);

}  // namespace crescent
