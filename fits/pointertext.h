#pragma once
// What the caption says of the frame pixel under the pointer:
// "x 853 y 959 value 1234 RA 13:29:52.70 Dec +47:11:43.0".

#include "fits/frameview.h"
#include "fits/skycoordinates.h"

#include <string>

namespace crescent::fits {

// `value` is the FITS value of the pixel or block (NaN when blank), written as the
// converter writes it; the sky position follows when the header has a celestial WCS.
std::string pointerText(const FramePoint& point, double value, const SkyCoordinates& sky);

}  // namespace crescent::fits
