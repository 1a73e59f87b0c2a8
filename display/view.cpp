/*
 * Turns a magnification and a centre into the view's edges and a pen width, and tests whether
 * those edges are finite and small enough to loop over.
 */
#include "display/view.h"

#include "core/numbers.h"

#include <cmath>

namespace crescent {

View viewFor(float zoomfac, double zoomx, float zoomy, float fullwidth, double fullheight)
{
    View view;
    if (zoomfac == 1) {
        view.viewleft = 0;
        view.viewright = lastColumn;
        view.viewtop = 0;
        view.viewbottom = lastRow;
        view.viewwidth = fullwidth;
        view.viewheight = fullheight;
        return view;
    }
    const float width = fullwidth / zoomfac;  // single precision on purpose
    view.viewwidth = width;
    view.viewheight = fullheight / zoomfac;
    // Edges are not clamped to the grid: a width of 250 around zoomx 100 runs from -25 to 225.
    view.viewleft = zoomx - view.viewwidth / 2;
    view.viewright = zoomx + view.viewwidth / 2;
    view.viewtop = zoomy - view.viewheight / 2;
    view.viewbottom = toInt16(zoomy + view.viewheight / 2);
    return view;
}

std::int32_t drawWidthFor(float zoomfac)
{
    // Magnification 2 gives about 2.30, so 2; 4 gives about 5.28, so 5.
    return toInt32(std::pow(static_cast<double>(zoomfac), 1.2));
}

bool walkable(const View& view)
{
    const auto sane = [](double v) { return std::isfinite(v) && std::abs(v) < 1e9; };
    // viewbottom skips the sane test because a 16-bit integer is always finite.
    return sane(view.viewleft) && sane(view.viewright) && sane(view.viewtop)
        && view.viewright - view.viewleft < 1e6 && view.viewbottom - view.viewtop < 1e6;
}

}  // namespace crescent
