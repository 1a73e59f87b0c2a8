#pragma once
// Which part of a frame the grid shows and how binned: panned by whole cells, never past the
// frame's edges, and binned by powers of two around the point meant to stay at the centre.

#include "fits/window.h"

#include <optional>

namespace crescent::fits {

// A grid cell's place in the frame: the FITS pixel at its centre (1-based; a binned cell's
// block centre, such as 852.5) and the cell of the window it is (bottom row 0).
struct FramePoint {
    double x = 0;
    double y = 0;
    long long column = 0;
    long long row = 0;
};

// The window's cell row (bottom row 0) that grid row `gridRow` shows: FITS rows run upwards,
// the grid's downwards, so the grid's top row is the window's top row.
inline long long windowRowAt(const Window& window, long long gridRow) { return window.rows - 1 - gridRow; }

class FrameView {
public:
    // Centred on the frame, unbinned, as crescent-fits2dat places its window by default.
    FrameView(long long width, long long height);

    const Window& window() const { return window_; }
    long long bin() const { return window_.bin; }
    // The first factor at which the whole frame fits in the grid.
    long long mostBin() const { return mostBin_; }
    // The whole frame shows, unbinned.
    bool whole() const;

    // Each returns whether the window changed; a step that changes nothing does nothing.
    // Right and up (towards higher FITS rows) are positive, in cells of the current binning.
    bool pan(long long columns, long long rows);
    bool centre();
    bool binOut();  // doubles the binning, up to mostBin()
    bool binIn();   // halves it, down to 1
    // Puts the window's centre as near the FITS point (x, y) as the frame's edges let it.
    bool centreOn(double x, double y);

    // The frame point under grid cell (x, y) (top row 0), or nothing outside the window.
    std::optional<FramePoint> pointAt(int x, int y) const;

private:
    bool placeAround(long long bin);

    long long width_;
    long long height_;
    long long mostBin_ = 1;
    // Twice the FITS coordinates of the point meant to be at the grid's centre: kept through
    // binning, so binning out at an edge and back in returns to where it was.
    long long centreX2_ = 0;
    long long centreY2_ = 0;
    Window window_;
};

}  // namespace crescent::fits
