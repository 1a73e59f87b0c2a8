/*
 * Keeps a window on the frame and tells which frame point lies under a grid cell. Two linked
 * states are held: the window, and the doubled coordinates of the point it should centre on.
 * Panning and recentring move the window first and take the point from where it ended up; a change
 * of bin or centring on a given point goes the other way and lays the window anew around the
 * stored point.
 */
#include "fits/frameview.h"

#include "core/imagegrid.h"

#include <algorithm>
#include <cmath>

namespace crescent::fits {
namespace {

// Rounds down below 0 too, where plain division rounds towards 0: -3 gives -2, not -1.
long long floorHalf(long long value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

// The corner that puts a span of `span` pixels around twice-coordinate `centre2` (the
// rule crescent-fits2dat's centring follows for the frame's centre), kept on the frame.
long long cornerAround(long long centre2, long long span, long long size)
{
    // Span 4 around doubled centre 11 (pixel 5.5) gives (11 + 1 - 4) / 2 = 4, so pixels 4 to 7.
    // The span must not exceed the frame, or the clamp's upper bound would fall below 1.
    return std::clamp(floorHalf(centre2 + 1 - span), 1LL, size - span + 1);
}

long long centre2Of(long long corner, long long span) { return 2 * corner - 1 + span; }

}  // namespace

FrameView::FrameView(long long width, long long height)
    : width_(width), height_(height), window_(placeWindow(width, height, 1, std::nullopt))
{
    // Doubled while the frame does not fit and a doubled block still leaves a cell.
    while ((width_ / mostBin_ > gridWidth || height_ / mostBin_ > gridHeight)
           && width_ / (2 * mostBin_) > 0 && height_ / (2 * mostBin_) > 0)
        mostBin_ *= 2;
    centreX2_ = centre2Of(window_.left, window_.pixelColumns());
    centreY2_ = centre2Of(window_.bottom, window_.pixelRows());
}

bool FrameView::whole() const
{
    return window_.bin == 1 && window_.columns == width_ && window_.rows == height_;
}

bool FrameView::pan(long long columns, long long rows)
{
    const Window before = window_;
    window_.left = std::clamp(window_.left + columns * window_.bin, 1LL, width_ - window_.pixelColumns() + 1);
    window_.bottom = std::clamp(window_.bottom + rows * window_.bin, 1LL, height_ - window_.pixelRows() + 1);
    // Taken after the clamp, so steps against an edge do not pile up in the centre and a later
    // change of bin starts from what is shown.
    centreX2_ = centre2Of(window_.left, window_.pixelColumns());
    centreY2_ = centre2Of(window_.bottom, window_.pixelRows());
    return window_.left != before.left || window_.bottom != before.bottom;
}

bool FrameView::centre()
{
    const Window before = window_;
    window_ = placeWindow(width_, height_, window_.bin, std::nullopt);
    centreX2_ = centre2Of(window_.left, window_.pixelColumns());
    centreY2_ = centre2Of(window_.bottom, window_.pixelRows());
    return window_.left != before.left || window_.bottom != before.bottom;
}

bool FrameView::binOut() { return window_.bin < mostBin_ && placeAround(window_.bin * 2); }

bool FrameView::binIn() { return window_.bin > 1 && placeAround(window_.bin / 2); }

bool FrameView::centreOn(double x, double y)
{
    const Window before = window_;
    centreX2_ = std::llround(2 * std::clamp(x, 0.0, double(width_) + 1));
    centreY2_ = std::llround(2 * std::clamp(y, 0.0, double(height_) + 1));
    placeAround(window_.bin);
    return window_.left != before.left || window_.bottom != before.bottom;
}

bool FrameView::placeAround(long long bin)
{
    // Only the window's size is used from here; its corner is replaced, and the stored centre
    // stays unchanged even where an edge pushes the corner back.
    Window placed = placeWindow(width_, height_, bin, std::nullopt);
    placed.left = cornerAround(centreX2_, placed.pixelColumns(), width_);
    placed.bottom = cornerAround(centreY2_, placed.pixelRows(), height_);
    window_ = placed;
    return true;
}

std::optional<FramePoint> FrameView::pointAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= window_.columns || y >= window_.rows)
        return std::nullopt;
    FramePoint point;
    point.column = x;
    point.row = windowRowAt(window_, y);
    // At bin 4 a cell that starts at pixel 851 spans 851 to 854, so its centre is 851 + 1.5 =
    // 852.5.
    const double half = double(window_.bin - 1) / 2;
    point.x = double(window_.left + point.column * window_.bin) + half;
    point.y = double(window_.bottom + point.row * window_.bin) + half;
    return point;
}

}  // namespace crescent::fits
