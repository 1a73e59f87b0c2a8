#pragma once
// What the caption says of the frame pixel under the pointer:
// "x 853 y 959 value 1234 RA 13:29:52.70 Dec +47:11:43.0".

#include "fits/frameview.h"
#include "fits/skycoordinates.h"

#include <string>

namespace crescent::fits {

// How many digits a frame's values mean, as CFITSIO reads them: floats of BITPIX -32, and
// 8- and 16-bit integers that BSCALE or BZERO scale to fractions, hold 7 significant digits;
// those of BITPIX -64, and 32- and 64-bit integers scaled to fractions, 15. Integer pixels
// are whole and shown in full, their block means to 15 digits.
enum class ValuePrecision { integers, singlePrecision, doublePrecision };

// From the header's 80-character cards (a tile-compressed image's table's cards too).
ValuePrecision valuePrecision(const std::string& headerCards);

// `value` is the FITS value of the pixel or block (NaN when blank), written to the digits
// its precision holds, without trailing zeros; the sky position follows when the header
// has a celestial WCS.
std::string pointerText(const FramePoint& point, double value, const SkyCoordinates& sky,
                        ValuePrecision precision = ValuePrecision::integers);

}  // namespace crescent::fits
