#pragma once
// The display pass's rasteriser: which grid cells a view's walk draws, and what its dots
// leave on a surface, worked out once per view and surface so a pass writes each pixel row
// straight from a row of colours. The result is what drawing every dot in walk order leaves.

#include "display/view.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace crescent {

// One axis of the view walk: the positions a loop from `first` in steps of 1 visits while
// it stays <= `last` (fractions and all), and the grid cell each picks (-1 outside the
// grid: the test is on the unrounded position).
struct Axis {
    std::vector<double> positions;
    std::vector<int> cells;
};

Axis walkAxis(double first, double last, int lastCell);

// The positions of an axis that draw, in walk order: their cells and where they stand.
struct DrawnAxis {
    std::vector<int> cells;
    std::vector<double> positions;
};

DrawnAxis drawnPart(const Axis& axis);

// The walk of a view across and down.
struct ViewWalk {
    explicit ViewWalk(const View& view);

    Axis columns, rows;
    DrawnAxis drawnColumns, drawnRows;
    bool columnsSideBySide;  // the drawn columns are neighbouring cells, left to right
};

// The pixels [first, end) across (or down) that one dot covers.
struct PixelSpan {
    int first = 0;
    int end = 0;
    bool empty() const { return first >= end; }
};

// What the dots along one axis leave on a surface: each pixel shows the last dot in walk
// order that covers it. The walk goes row by row and every row covers the same columns, so
// a pixel's colour comes from the last dot row covering its pixel row and, in that row, the
// last dot covering its pixel column: each axis is settled on its own. `spans` are the
// stretches of pixels one dot keeps, in walk order of their dots.
struct KeptSpans {
    std::vector<std::size_t> dots;  // the dot keeping each span
    std::vector<PixelSpan> spans;
    bool onePixelEach = true;
    bool oneToOne = false;  // every dot keeps one pixel, side by side in walk order
    int coverFirst = 0;     // [coverFirst, coverEnd) holds every pixel a dot covers
    int coverEnd = 0;
};

// The kept spans of `dots` (in walk order) on an axis of `extent` pixels.
KeptSpans keptSpans(const std::vector<PixelSpan>& dots, int extent);

// A pixel's colour, as the surfaces store it: 0xAARRGGBB.
using PixelColour = std::uint32_t;

// The pixel rows a raster writes into, `width` colours each.
class PixelRows {
public:
    virtual PixelColour* pixelRow(int y) = 0;

protected:
    ~PixelRows() = default;
};

// The dots of every drawn cell of a walk on one surface, filled as drawing them one by one
// in walk order leaves them on a surface cleared to one colour (which pixels no dot covers keep).
class DotRaster {
public:
    // columnDots and rowDots: the pixels each drawn column's and row's dot covers, in walk
    // order, on a surface `width` by `height` pixels.
    DotRaster(const std::vector<PixelSpan>& columnDots, int width, const std::vector<PixelSpan>& rowDots,
              int height, PixelRows& target);

    // Ready for the rows of another pass, from the first.
    void restart() { nextRow_ = 0; }

    // Where drawn row m's colours can be written straight into the target, as drawRow would
    // place them; nullptr where they cannot. Rows are asked for in walk order.
    PixelColour* rowInPlace(std::size_t m);

    // Drawn row m of the walk, its colours one per drawn column. Rows come in walk order.
    void drawRow(std::size_t m, const PixelColour* colours);

private:
    void passRowsBefore(std::size_t m)
    {
        while (nextRow_ < rows_.dots.size() && rows_.dots[nextRow_] < m)
            ++nextRow_;
    }

    PixelRows& target_;
    KeptSpans columns_, rows_;
    std::vector<std::size_t> pixelDots_;  // for a cover without gaps: the dot of each pixel
    std::size_t nextRow_ = 0;             // the first kept row span not drawn yet
};

}  // namespace crescent
