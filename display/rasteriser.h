#pragma once
// The display pass's rasteriser: which grid cells a view's walk draws, and what its dots
// leave on a surface, worked out once per view and surface so a pass writes each pixel row
// straight from a row of colours. The result is what drawing every dot in walk order leaves.

#include "display/view.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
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

// Where the dots of a walk's drawn cells land on a surface, settled per axis: the pixels
// each dot keeps, and for a cover without gaps the dot of each pixel across.
struct DotPlaces {
    // columnDots and rowDots: the pixels each drawn column's and row's dot covers, in walk
    // order, on a surface `width` by `height` pixels.
    DotPlaces(const std::vector<PixelSpan>& columnDots, int width, const std::vector<PixelSpan>& rowDots, int height);

    KeptSpans columns, rows;
    std::vector<std::size_t> pixelDots;  // for a cover without gaps: the dot of each pixel
};

// The dots of every drawn cell of a walk on one surface, filled as drawing them one by one
// in walk order leaves them on a surface cleared to one colour (which pixels no dot covers
// keep). Target hands out the surface's pixel rows: target.pixelRow(y) is row y's first
// pixel. It is a template so that call stays inline in the loops over a row's pixels.
template <typename Target>
class DotRaster {
public:
    DotRaster(DotPlaces places, Target& target) : places_(std::move(places)), target_(target) {}

    // Ready for the rows of another pass, from the first.
    void restart() { nextRow_ = 0; }

    // Where drawn row m's colours can be written straight into the target, as drawRow would
    // place them; nullptr where they cannot. Rows are asked for in walk order.
    PixelColour* rowInPlace(std::size_t m)
    {
        passRowsBefore(m);
        const KeptSpans& columns = places_.columns;
        const KeptSpans& rows = places_.rows;
        if (!columns.oneToOne || nextRow_ >= rows.dots.size() || rows.dots[nextRow_] != m)
            return nullptr;
        return target_.pixelRow(rows.spans[nextRow_].first) + columns.spans[0].first;
    }

    // Drawn row m of the walk, its colours one per drawn column. Rows come in walk order.
    void drawRow(std::size_t m, const PixelColour* colours)
    {
        passRowsBefore(m);
        const KeptSpans& columns = places_.columns;
        const KeptSpans& rows = places_.rows;
        const std::vector<std::size_t>& pixelDots = places_.pixelDots;
        for (; nextRow_ < rows.dots.size() && rows.dots[nextRow_] == m; ++nextRow_) {
            const PixelSpan pixelRows = rows.spans[nextRow_];
            PixelColour* first = target_.pixelRow(pixelRows.first);
            if (columns.oneToOne) {
                if (colours != first + columns.spans[0].first)
                    std::memcpy(first + columns.spans[0].first, colours, columns.dots.size() * sizeof(PixelColour));
            } else if (!pixelDots.empty()) {
                PixelColour* const cover = first + columns.coverFirst;
                for (std::size_t p = 0; p < pixelDots.size(); ++p)
                    cover[p] = colours[pixelDots[p]];
            } else if (columns.onePixelEach) {
                for (std::size_t e = 0; e < columns.dots.size(); ++e)
                    first[columns.spans[e].first] = colours[columns.dots[e]];
            } else {
                for (std::size_t e = 0; e < columns.dots.size(); ++e)
                    std::fill(first + columns.spans[e].first, first + columns.spans[e].end, colours[columns.dots[e]]);
            }
            // Pixels no dot covers keep the background of the clear, on every pixel row alike.
            const auto covered = static_cast<std::size_t>(columns.coverEnd - columns.coverFirst);
            for (int y = pixelRows.first + 1; y < pixelRows.end; ++y)
                std::memcpy(target_.pixelRow(y) + columns.coverFirst, first + columns.coverFirst, covered * sizeof(PixelColour));
        }
    }

private:
    void passRowsBefore(std::size_t m)
    {
        while (nextRow_ < places_.rows.dots.size() && places_.rows.dots[nextRow_] < m)
            ++nextRow_;
    }

    const DotPlaces places_;
    Target& target_;
    std::size_t nextRow_ = 0;  // the first kept row span not drawn yet
};

}  // namespace crescent
