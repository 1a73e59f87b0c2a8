/*
 * Turns a view into the cells to draw and settles which pixels each dot ends up owning. ViewWalk
 * lists the positions of both axes and drops those outside the image. DotPlaces then treats
 * columns and rows separately: where dots overlap, the later one in walk order keeps the pixel, so
 * each pixel is painted once with the colour it would end with.
 */
#include "display/rasteriser.h"

#include "core/numbers.h"

#include <algorithm>
#include <climits>

namespace crescent {

// Both ends are included, and a first beyond last gives an empty axis. Positions outside
// 0..lastCell stay in the walk with cell -1: from -2 to 1 the cells are -1, -1, 0, 1.
Axis walkAxis(double first, double last, int lastCell)
{
    Axis axis;
    for (double position = first; position <= last; position += 1) {
        axis.positions.push_back(position);
        axis.cells.push_back(position >= 0 && position <= lastCell ? toInt32(position) : -1);
    }
    return axis;
}

DrawnAxis drawnPart(const Axis& axis)
{
    DrawnAxis drawn;
    for (std::size_t i = 0; i < axis.cells.size(); ++i)
        if (axis.cells[i] >= 0) {
            drawn.cells.push_back(axis.cells[i]);
            drawn.positions.push_back(axis.positions[i]);
        }
    return drawn;
}

ViewWalk::ViewWalk(const View& view)
    : columns(walkAxis(view.viewleft, view.viewright, lastColumn)), rows(walkAxis(view.viewtop, view.viewbottom, lastRow)),
      drawnColumns(drawnPart(columns)), drawnRows(drawnPart(rows))
{
    // The display pass reads such a row as one run from the first cell, so a skipped or repeated
    // cell must rule it out: 4, 5, 6 passes, 4, 6 does not.
    columnsSideBySide = !drawnColumns.cells.empty();
    for (std::size_t k = 0; k < drawnColumns.cells.size() && columnsSideBySide; ++k)
        columnsSideBySide = drawnColumns.cells[k] == drawnColumns.cells.front() + static_cast<int>(k);
}

namespace {

// The common case: each dot right of the one before, none overlapping, so every pixel a dot
// covers is its alone and the dots keep their spans in walk order.
bool sideBySide(const std::vector<PixelSpan>& dots)
{
    // Spans are half open, so touching dots pass: {0, 2} then {2, 4} is fine, {0, 2} then {1, 3}
    // is not.
    int end = INT_MIN;
    for (const PixelSpan& dot : dots) {
        if (dot.empty())
            continue;
        if (dot.first < end)
            return false;
        end = dot.end;
    }
    return true;
}

// The kept spans, worked out as the general case would, when the dots lie side by side.
KeptSpans keptSideBySide(const std::vector<PixelSpan>& dots)
{
    KeptSpans kept;
    for (std::size_t k = 0; k < dots.size(); ++k) {
        if (dots[k].empty())
            continue;
        kept.dots.push_back(k);
        kept.spans.push_back(dots[k]);
        kept.onePixelEach = kept.onePixelEach && dots[k].end - dots[k].first == 1;
    }
    if (!kept.spans.empty()) {
        kept.coverFirst = kept.spans.front().first;
        kept.coverEnd = kept.spans.back().end;
    }
    // Dots on pixels 5, 6, 7 cover 5 to 8, and 8 - 5 equals their count; a gap would make the
    // cover wider than the count.
    kept.oneToOne = kept.onePixelEach && kept.dots.size() == dots.size() && !dots.empty()
        && kept.coverEnd - kept.coverFirst == static_cast<int>(dots.size());
    return kept;
}

}  // namespace

// Non-empty spans must lie within 0..extent, because the general case indexes lastDot by pixel
// without a check. There {0, 3} followed by {1, 2} leaves dot 0 with two pieces, {0, 1} and {2,
// 3}, and dot 1 with {1, 2}.
KeptSpans keptSpans(const std::vector<PixelSpan>& dots, int extent)
{
    if (sideBySide(dots))
        return keptSideBySide(dots);
    constexpr std::size_t none = SIZE_MAX;
    std::vector<std::size_t> lastDot(static_cast<std::size_t>(std::max(extent, 0)), none);
    for (std::size_t k = 0; k < dots.size(); ++k)
        for (int p = dots[k].first; p < dots[k].end; ++p)
            lastDot[static_cast<std::size_t>(p)] = k;
    KeptSpans kept;
    for (int p = 0; p < extent; ++p) {
        const std::size_t dot = lastDot[static_cast<std::size_t>(p)];
        if (dot == none)
            continue;
        if (p > 0 && lastDot[static_cast<std::size_t>(p) - 1] == dot) {
            ++kept.spans.back().end;
        } else {
            kept.dots.push_back(dot);
            kept.spans.push_back({p, p + 1});
        }
    }
    std::vector<std::size_t> order(kept.dots.size());
    for (std::size_t e = 0; e < order.size(); ++e)
        order[e] = e;
    // Runs were found in pixel order; this puts them back in walk order, and stability keeps the
    // pieces of one dot left to right.
    std::stable_sort(order.begin(), order.end(), [&kept](std::size_t a, std::size_t b) { return kept.dots[a] < kept.dots[b]; });
    KeptSpans sorted;
    for (std::size_t e : order) {
        sorted.dots.push_back(kept.dots[e]);
        sorted.spans.push_back(kept.spans[e]);
        sorted.onePixelEach = sorted.onePixelEach && kept.spans[e].end - kept.spans[e].first == 1;
    }
    // In walk order the first and last spans need not be the outermost, so the cover's ends have
    // to be searched for.
    if (!sorted.spans.empty()) {
        sorted.coverFirst = std::min_element(sorted.spans.begin(), sorted.spans.end(), [](PixelSpan a, PixelSpan b) { return a.first < b.first; })->first;
        sorted.coverEnd = std::max_element(sorted.spans.begin(), sorted.spans.end(), [](PixelSpan a, PixelSpan b) { return a.end < b.end; })->end;
    }
    sorted.oneToOne = sorted.onePixelEach && sorted.dots.size() == dots.size() && !dots.empty();
    // Equal counts are not enough: with {0, 3}, {1, 2}, {1, 2} the kept dots are 0, 0, 2, three
    // pieces for three dots, yet dot 1 is hidden.
    for (std::size_t e = 0; e < sorted.dots.size() && sorted.oneToOne; ++e)
        sorted.oneToOne = sorted.dots[e] == e && sorted.spans[e].first == sorted.spans[0].first + static_cast<int>(e);
    return sorted;
}

DotPlaces::DotPlaces(const std::vector<PixelSpan>& columnDots, int width, const std::vector<PixelSpan>& rowDots,
                     int height)
    : columns(keptSpans(columnDots, width)), rows(keptSpans(rowDots, height))
{
    // Where the kept spans leave no gap, each pixel of the cover gets the colour of its dot
    // in one straight pass, rather than a short fill per dot.
    std::size_t keptPixels = 0;
    for (const PixelSpan& span : columns.spans)
        keptPixels += static_cast<std::size_t>(span.end - span.first);
    // Kept spans never overlap, so their widths add up to the cover only when it has no gap. Spans
    // {10, 12} and {12, 13} give 3 = 13 - 10 and pixelDots 0, 0, 1, counted from coverFirst.
    if (!columns.oneToOne && keptPixels > 0 && keptPixels == static_cast<std::size_t>(columns.coverEnd - columns.coverFirst)) {
        pixelDots.resize(keptPixels);
        for (std::size_t e = 0; e < columns.spans.size(); ++e)
            std::fill(pixelDots.begin() + (columns.spans[e].first - columns.coverFirst),
                      pixelDots.begin() + (columns.spans[e].end - columns.coverFirst), columns.dots[e]);
    }
}

}  // namespace crescent
