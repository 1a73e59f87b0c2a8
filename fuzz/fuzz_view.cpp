// The view maths for any magnification, centre and area size: viewFor against its formulas
// written out plainly, DrawWidth against the power rounded, and for a walkable view the
// walk a display pass makes: a bounded number of steps, every cell it picks inside the grid.
// Magnifications the dialog offers, with a centre and area anywhere near the image, must be
// walkable.

#include "core/imagegrid.h"
#include "display/view.h"

#include "fuzz/fuzzcheck.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace crescent;

namespace {

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

template <typename T>
T take(const std::uint8_t*& data, size_t& size)
{
    T value{};
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    return value;
}

std::int16_t referenceInt16(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 32767)
        return 32767;
    if (value <= -32768)
        return -32768;
    return static_cast<std::int16_t>(std::nearbyint(value));
}

View referenceView(float zoomfac, double zoomx, float zoomy, float fullwidth, double fullheight)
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
    const float width = fullwidth / zoomfac;
    view.viewwidth = width;
    view.viewheight = fullheight / zoomfac;
    view.viewleft = zoomx - view.viewwidth / 2;
    view.viewright = zoomx + view.viewwidth / 2;
    view.viewtop = zoomy - view.viewheight / 2;
    view.viewbottom = referenceInt16(zoomy + view.viewheight / 2);
    return view;
}

// Steps of one from `first` while <= `last`, as the pass walks an axis; each position inside
// 0..lastCell (unrounded) picks the nearest cell, halves to even.
void walkAxis(double first, double last, int lastCell)
{
    // A walkable view spans less than a million positions on each axis.
    constexpr long long bound = 1000002;
    long long steps = 0;
    for (double position = first; position <= last; position += 1) {
        require(++steps <= bound, "a walk that does not end", first);
        if (position >= 0 && position <= lastCell) {
            const double cell = std::nearbyint(position);
            require(cell >= 0 && cell <= lastCell, "a cell outside the grid", position);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::uint8_t shape = take<std::uint8_t>(data, size);
    float zoomfac = take<float>(data, size);
    double zoomx = take<double>(data, size);
    float zoomy = take<float>(data, size);
    float fullwidth = take<float>(data, size);
    double fullheight = take<double>(data, size);
    if (shape & 1) {
        // What the program meets: a dialog magnification, a centre a click can give, the area.
        const float step = std::isfinite(zoomfac) ? std::fabs(std::fmod(zoomfac, 91.0f)) : 0;
        zoomfac = static_cast<float>(10 + static_cast<int>(step)) / 10;
        zoomx = std::isfinite(zoomx) ? std::fmod(zoomx, 1e5) : 0;
        zoomy = std::isfinite(zoomy) ? std::fmod(zoomy, 1e5f) : 0;
        fullwidth = std::isfinite(fullwidth) ? std::fabs(std::fmod(fullwidth, 1e4f)) : 375;
        fullheight = std::isfinite(fullheight) ? std::fabs(std::fmod(fullheight, 1e4)) : 247;
    }

    const View view = viewFor(zoomfac, zoomx, zoomy, fullwidth, fullheight);
    const View expected = referenceView(zoomfac, zoomx, zoomy, fullwidth, fullheight);
    require(same(view.viewleft, expected.viewleft), "viewleft", view.viewleft);
    require(same(view.viewright, expected.viewright), "viewright", view.viewright);
    require(same(view.viewtop, expected.viewtop), "viewtop", view.viewtop);
    require(view.viewbottom == expected.viewbottom, "viewbottom", view.viewbottom);
    require(same(view.viewwidth, expected.viewwidth), "viewwidth", view.viewwidth);
    require(same(view.viewheight, expected.viewheight), "viewheight", view.viewheight);

    const double power = std::pow(static_cast<double>(zoomfac), 1.2);
    const std::int32_t drawWidth = drawWidthFor(zoomfac);
    if (std::isnan(power))
        require(drawWidth == 0, "DrawWidth of no number", zoomfac);
    else if (power < 2147483647.0)
        require(drawWidth == static_cast<std::int32_t>(std::nearbyint(power)), "DrawWidth", zoomfac);
    else
        require(drawWidth == std::numeric_limits<std::int32_t>::max(), "DrawWidth held at the limit", zoomfac);

    if (shape & 1)
        require(walkable(view), "a view the program meets is not walkable", zoomfac);
    if (walkable(view)) {
        walkAxis(view.viewleft, view.viewright, lastColumn);
        walkAxis(view.viewtop, view.viewbottom, lastRow);
    }
    return 0;
}
