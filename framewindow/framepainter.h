#pragma once
// Draws a frame window's view: each screen pixel in the colour the main picture gives its
// value, through the colour table, range and boosts of the last display pass. Where a screen
// pixel spans 4 frame pixels or more, the value is a block mean from the frame's pyramid at
// the largest bin that fits in it; at 2 to 4, the mean of a 2 x 2 block; below, the pixel
// itself. Colours are remembered per block and per stored value until the next pass, levels as
// the display pass remembers them, so moving the view costs about a table look-up per screen pixel.

#include "core/colourtable.h"
#include "core/levelrule.h"
#include "core/valueunits.h"
#include "display/levelcache.h"
#include "fits/frame.h"
#include "framewindow/frameviewport.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace crescent {

namespace fits {
class FramePyramid;
}

// Full-resolution pixels: a held frame's own storage, or the part of a frame read from its
// file; bottom row first, `columns` to a row, one of the three kinds set.
struct FramePixels {
    const std::int16_t* shorts = nullptr;  // stored values, `offset` (BZERO) to add
    const float* floats = nullptr;
    const double* doubles = nullptr;
    double offset = 0;
    long long left = 0;  // the first pixel's column and row, 0-based
    long long bottom = 0;
    long long columns = 0;
    long long rows = 0;

    bool contains(long long x, long long y) const
    {
        return x >= left && y >= bottom && x < left + columns && y < bottom + rows;
    }
};

// What the view shows under a screen point: the FITS pixel (a block by its centre, such as
// 852.5) and its value or mean, NaN when blank.
struct FrameReading {
    double x = 0;
    double y = 0;
    double value = 0;
};

class FramePainter {
public:
    // Off the frame and where nothing is known yet.
    static constexpr std::uint32_t background = 0xff303030;

    // Every colour known so far is forgotten.
    // `units`: what the grid's values stand for, as the main window maps the frame's.
    void setColours(const ColourTable& colortab, const DisplayRange& range, const ValueUnits& units);
    void setPyramid(const fits::FramePyramid* pyramid);
    void setPixels(const FramePixels& pixels);

    // `out` holds `height` rows of `width` device pixels, `stride` apart, as 0xAARRGGBB; one
    // screen pixel is `ratio` device pixels wide.
    void paint(const FrameViewport& viewport, double ratio, std::uint32_t* out, int width, int height, int stride);

    // What a paint at this viewport shows under the screen point, if anything is known there.
    std::optional<FrameReading> readingAt(const FrameViewport& viewport, double ratio, double screenX,
                                          double screenY) const;

    // The colour of a frame value, as the main picture shows it.
    std::uint32_t colourOf(double value);

private:
    // The pyramid level a paint at this many frame pixels per device pixel reads; -1: the pixels.
    int levelFor(double perDevicePixel) const;
    void paintBlocks(int level, const std::vector<long long>& columns, const std::vector<long long>& rows,
                     std::uint32_t* out, int stride);
    void paintPixels(long long bin, const std::vector<long long>& columns, const std::vector<long long>& rows,
                     std::uint32_t* out, int stride, const FrameViewport& viewport);
    std::uint32_t pixelColour(long long x, long long y);
    std::optional<double> pairMean(long long x, long long y, long long frameWidth, long long frameHeight) const;
    std::vector<std::uint32_t>& knownColours(int level);
    std::uint32_t blockColour(int level, long long column, long long row);
    double pixelValue(long long x, long long y) const;

    ColourTable colortab_{};
    DisplayRange range_;
    ValueUnits units_;
    const fits::FramePyramid* pyramid_ = nullptr;
    FramePixels pixels_;
    // 0 where not known yet: every colour has its alpha set.
    std::vector<std::vector<std::uint32_t>> blockColours_;
    std::vector<std::uint32_t> storedColours_;
    LevelCache levels_{0, maxval, Boosts{}};  // the display pass's levels, as it caches them
};

}  // namespace crescent
