#pragma once
// The part of the image a display pass shows, and the pen width it draws with, worked out
// from the magnification, the chosen centre and the image area's start-up size.

#include "core/imagegrid.h"

#include <cstdint>

namespace crescent {

// The part of the image a display pass draws, in image columns and rows.
struct View {
    double viewleft = 0;
    double viewright = lastColumn;
    double viewtop = 0;
    std::int16_t viewbottom = lastRow;
    double viewwidth = 0;
    double viewheight = 0;
};

// What a display pass is asked to show: the magnification, the centre of a magnified view,
// and the image area's inside size at start-up, in pixels.
struct ZoomView {
    float zoomfac = 1;
    double zoomx = 0;
    float zoomy = 0;
    float fullwidth = 0;
    double fullheight = 0;
};

// Magnification 1 shows the whole grid in the whole area; any other shows
// fullwidth / zoomfac by fullheight / zoomfac around (zoomx, zoomy). The width is held in
// single precision and the last row is rounded into 16 bits, as the view's fields are kept.
View viewFor(float zoomfac, double zoomx, float zoomy, float fullwidth, double fullheight);
inline View viewFor(const ZoomView& zoom)
{
    return viewFor(zoom.zoomfac, zoom.zoomx, zoom.zoomy, zoom.fullwidth, zoom.fullheight);
}

// DrawWidth: zoomfac to the power 1.2, rounded to whole pixels (halves to even).
std::int32_t drawWidthFor(float zoomfac);

// Whether a pass can walk the view. Any magnification from 1 up gives a view of at most the
// area's size; this only keeps an absurd centre or size from turning the loops endless.
bool walkable(const View& view);

}  // namespace crescent
