#pragma once
// Number rules shared by every subsystem: reading a number from text, rounding into
// integers, and writing a number back as plain decimal text.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace crescent {

// Reads the number at the start of a text the way image fields and text boxes are read:
// blanks, tabs and line feeds anywhere are ignored; the longest leading number is taken
// (sign, digits, one decimal point with digits after it, exponent E or D); "&H" / "&O" read
// hexadecimal / octal digits; text without a number gives 0 (see NumberReader). A decimal
// number is rounded to the nearest double as a whole, however long, whatever the locale. The result is always finite: values beyond
// the range of a double are held at the largest finite double of that sign; zero is never -0.
double parsenum(std::string_view text);

// Rounds to the nearest integer, a half going to the even neighbour, saturating at the
// limits of T; NaN gives 0. Every number-to-integer conversion of the program goes
// through here, so no absurd value can overflow.
template <typename T>
T roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // Below 2^52 adding and taking away 2^52 leaves the nearest integer, ties to even, in
    // the default rounding mode: the same as nearbyint without a library call per pixel.
    constexpr double twoTo52 = 4503599627370496.0;
    double rounded = value;
    if (value > -twoTo52 && value < twoTo52) {
        const double shift = value < 0 ? -twoTo52 : twoTo52;
        const double shifted = value + shift;
        rounded = shifted - shift;  // exact: IEEE arithmetic, never reassociated
    }
    if (rounded <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(rounded);
}

inline std::int16_t toInt16(double value) { return roundHalfEven<std::int16_t>(value); }
inline std::int32_t toInt32(double value) { return roundHalfEven<std::int32_t>(value); }

// Int(v): the largest integer not greater than v, saturating like roundHalfEven.
std::int32_t intFloor(double value);

// Plain decimal text of a number with at most `significantDigits` significant digits,
// no trailing zeros and no exponent ("120", "57.25", "0.001", "-3"). Digits are held to
// 1..17, the most a double has.
std::string plainDecimal(double value, int significantDigits);

// A single-precision number as text boxes show it: at most 7 significant digits.
inline std::string singleText(float value) { return plainDecimal(value, 7); }

// A double as text boxes show a pixel value: at most 15 significant digits.
inline std::string numberText(double value) { return plainDecimal(value, 15); }

// A single-precision number as a line of a text file: the sign's place (a blank for
// positive numbers), the plain decimal digits, a trailing blank, CR LF. 1 gives " 1 \r\n".
std::string numberLine(float value);

}  // namespace crescent
