#pragma once
// A frame as the viewer shows it: the first plane of the image HDU crescent-fits2dat reads,
// BSCALE / BZERO applied, blank pixels NaN. Held in memory while it is small enough to pan
// over at once; a larger one is read again from its file for every window.

#include "fits/window.h"

#include <string>
#include <vector>

namespace crescent::fits {

// What the frame's pixels are like, learnt when it is opened.
struct ValueSpan {
    double min = 0;      // of the finite pixels; both 0 when there are none
    double max = 0;
    bool counts = true;  // every pixel blank or a whole number 0..65535
};

class Frame {
public:
    // Frames up to this many pixels (256 MB of values) stay in memory. 4096 x 4096 is well inside.
    static constexpr long long mostHeldPixels = 1LL << 25;

    // Throws InputError saying why the file gives no frame.
    explicit Frame(const std::string& path, long long heldPixels = mostHeldPixels);

    long long width() const { return width_; }
    long long height() const { return height_; }
    bool held() const { return !pixels_.empty(); }
    const ValueSpan& values() const { return values_; }
    const std::string& headerCards() const { return headerCards_; }

    // The window's cells as readWindow gives them: bottom row first, each the mean of its
    // block's pixels that are not blank, NaN when all are. Throws InputError when a frame
    // not held can no longer be read.
    std::vector<double> cells(const Window& window) const;

private:
    void readHeld(FitsImage& image);
    void scan(FitsImage& image);
    void note(const double* pixels, long long count);
    const double* heldRow(long long row) const { return pixels_.data() + (row - 1) * width_; }
    std::vector<double> heldCells(const Window& window) const;

    std::string path_;
    long long width_ = 0;
    long long height_ = 0;
    ValueSpan values_;
    bool anyFinite_ = false;
    std::string headerCards_;
    std::vector<double> pixels_;  // bottom row first; empty when read from the file each time
};

}  // namespace crescent::fits
