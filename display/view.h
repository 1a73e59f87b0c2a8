#pragma once
// The part of the image a display pass shows, and the pen width it draws with, worked out
// from the magnification, the chosen centre and the image area's start-up size.

#include "app/windowstate.h"

#include <cstdint>

namespace crescent {

// Magnification 1 shows the whole grid in the whole area; any other shows
// fullwidth / zoomfac by fullheight / zoomfac around (zoomx, zoomy). The width is held in
// single precision and the last row is rounded into 16 bits, as the view's fields are kept.
View viewFor(float zoomfac, double zoomx, float zoomy, float fullwidth, double fullheight);

// DrawWidth: zoomfac to the power 1.2, rounded to whole pixels (halves to even).
std::int32_t drawWidthFor(float zoomfac);

}  // namespace crescent
