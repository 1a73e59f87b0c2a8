#pragma once
// What the caption says of the frame pixel under the pointer:
// "x 853 y 959 value 1234 RA 13:29:52.70 Dec +47:11:43.0".

#include "fits/frame.h"
#include "fits/frameview.h"
#include "fits/skycoordinates.h"

#include <string>

namespace crescent::fits {

// How many digits a frame's values mean, as CFITSIO reads them: floats of BITPIX -32, and
// 8- and 16-bit integers that BSCALE or BZERO scale to fractions, hold 7 significant digits;
// those of BITPIX -64, and 32- and 64-bit integers scaled to fractions, 15. Integer pixels
// are whole and shown in full, their block means to 15 digits.
enum class ValuePrecision { integers, singlePrecision, doublePrecision };

// 7 for single precision, else 15: block means of integers are fractions too.
int significantDigits(ValuePrecision precision);

// From the header's 80-character cards (a tile-compressed image's table's cards too).
ValuePrecision valuePrecision(const std::string& headerCards);

// `value` is the FITS value of the pixel or block (NaN when blank), written to the digits
// its precision holds, without trailing zeros; the sky position follows when the header
// has a celestial WCS.
std::string pointerText(const FramePoint& point, double value, const SkyCoordinates& sky,
                        ValuePrecision precision = ValuePrecision::integers);

// What is shown of the frame.
struct FrameFacts {
    std::string hdu;     // "1 (SCI)": its number and EXTNAME, where it has one
    std::string plane;   // "2 of 3", empty but for a cube
    long long width = 0;
    long long height = 0;
    long long bin = 1;
    std::string window;  // "13,59 to 762,542": the window's lower-left and upper-right FITS pixels
};
FrameFacts frameFacts(const Frame& frame, const Window& window);

// The facts for when the pointer is off the picture: "HDU 1 (SCI), plane 2 of 3, frame
// 800 x 600, bin 2, window 13,59 to 762,542".
std::string factsText(const FrameFacts& facts);

}  // namespace crescent::fits
