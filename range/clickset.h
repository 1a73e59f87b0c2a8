#pragma once
// The arithmetic of a click-set: which range end a clicked pixel value gives, and where
// that puts the range scroll bar.

#include <cstdint>

namespace crescent {

// Which range end a click on the image sets, as the Click-Set boxes choose.
enum class ClickMode { None, Bright, Dark };

// The bright end a click on `clickval` sets: above the dark end, at most full scale. An
// image from a text file clicks whole values; a FITS frame's value in grid units need not be.
double brightEndFor(double clickval, double darkval);

// The dark end a click on `clickval` sets: below the bright end, never below 0.
double darkEndFor(double clickval, double brightval);

// The position 0..1000 of a range scroll bar for a pixel value, halves to even.
std::int32_t scrollPositionFor(double value);

}  // namespace crescent
