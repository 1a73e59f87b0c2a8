#include "display/rasteriser.h"

#include "core/numbers.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace crescent {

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
    columnsSideBySide = !drawnColumns.cells.empty();
    for (std::size_t k = 0; k < drawnColumns.cells.size() && columnsSideBySide; ++k)
        columnsSideBySide = drawnColumns.cells[k] == drawnColumns.cells.front() + static_cast<int>(k);
}

namespace {

// The common case: each dot right of the one before, none overlapping, so every pixel a dot
// covers is its alone and the dots keep their spans in walk order.
bool sideBySide(const std::vector<PixelSpan>& dots)
{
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
    kept.oneToOne = kept.onePixelEach && kept.dots.size() == dots.size() && !dots.empty()
        && kept.coverEnd - kept.coverFirst == static_cast<int>(dots.size());
    return kept;
}

}  // namespace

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
    std::stable_sort(order.begin(), order.end(), [&kept](std::size_t a, std::size_t b) { return kept.dots[a] < kept.dots[b]; });
    KeptSpans sorted;
    for (std::size_t e : order) {
        sorted.dots.push_back(kept.dots[e]);
        sorted.spans.push_back(kept.spans[e]);
        sorted.onePixelEach = sorted.onePixelEach && kept.spans[e].end - kept.spans[e].first == 1;
    }
    if (!sorted.spans.empty()) {
        sorted.coverFirst = std::min_element(sorted.spans.begin(), sorted.spans.end(), [](PixelSpan a, PixelSpan b) { return a.first < b.first; })->first;
        sorted.coverEnd = std::max_element(sorted.spans.begin(), sorted.spans.end(), [](PixelSpan a, PixelSpan b) { return a.end < b.end; })->end;
    }
    sorted.oneToOne = sorted.onePixelEach && sorted.dots.size() == dots.size() && !dots.empty();
    for (std::size_t e = 0; e < sorted.dots.size() && sorted.oneToOne; ++e)
        sorted.oneToOne = sorted.dots[e] == e && sorted.spans[e].first == sorted.spans[0].first + static_cast<int>(e);
    return sorted;
}

DotRaster::DotRaster(const std::vector<PixelSpan>& columnDots, int width, const std::vector<PixelSpan>& rowDots,
                     int height, PixelRows& target)
    : target_(target), columns_(keptSpans(columnDots, width)), rows_(keptSpans(rowDots, height))
{
    // Where the kept spans leave no gap, each pixel of the cover gets the colour of its dot
    // in one straight pass, rather than a short fill per dot.
    std::size_t keptPixels = 0;
    for (const PixelSpan& span : columns_.spans)
        keptPixels += static_cast<std::size_t>(span.end - span.first);
    if (!columns_.oneToOne && keptPixels > 0 && keptPixels == static_cast<std::size_t>(columns_.coverEnd - columns_.coverFirst)) {
        pixelDots_.resize(keptPixels);
        for (std::size_t e = 0; e < columns_.spans.size(); ++e)
            std::fill(pixelDots_.begin() + (columns_.spans[e].first - columns_.coverFirst),
                      pixelDots_.begin() + (columns_.spans[e].end - columns_.coverFirst), columns_.dots[e]);
    }
}

PixelColour* DotRaster::rowInPlace(std::size_t m)
{
    passRowsBefore(m);
    if (!columns_.oneToOne || nextRow_ >= rows_.dots.size() || rows_.dots[nextRow_] != m)
        return nullptr;
    return target_.pixelRow(rows_.spans[nextRow_].first) + columns_.spans[0].first;
}

void DotRaster::drawRow(std::size_t m, const PixelColour* colours)
{
    passRowsBefore(m);
    for (; nextRow_ < rows_.dots.size() && rows_.dots[nextRow_] == m; ++nextRow_) {
        const PixelSpan pixelRows = rows_.spans[nextRow_];
        PixelColour* first = target_.pixelRow(pixelRows.first);
        if (columns_.oneToOne) {
            if (colours != first + columns_.spans[0].first)
                std::memcpy(first + columns_.spans[0].first, colours, columns_.dots.size() * sizeof(PixelColour));
        } else if (!pixelDots_.empty()) {
            PixelColour* const cover = first + columns_.coverFirst;
            for (std::size_t p = 0; p < pixelDots_.size(); ++p)
                cover[p] = colours[pixelDots_[p]];
        } else if (columns_.onePixelEach) {
            for (std::size_t e = 0; e < columns_.dots.size(); ++e)
                first[columns_.spans[e].first] = colours[columns_.dots[e]];
        } else {
            for (std::size_t e = 0; e < columns_.dots.size(); ++e)
                std::fill(first + columns_.spans[e].first, first + columns_.spans[e].end, colours[columns_.dots[e]]);
        }
        // Pixels no dot covers keep the background of the clear, on every pixel row alike.
        const auto covered = static_cast<std::size_t>(columns_.coverEnd - columns_.coverFirst);
        for (int y = pixelRows.first + 1; y < pixelRows.end; ++y)
            std::memcpy(target_.pixelRow(y) + columns_.coverFirst, first + columns_.coverFirst, covered * sizeof(PixelColour));
    }
}

}  // namespace crescent
