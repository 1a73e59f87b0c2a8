#include "display/displayhandlers.h"

#include "core/numbers.h"
#include "core/vectorstate.h"
#include "display/levelcache.h"
#include "ui/closingstep.h"
#include "ui/picturesurface.h"
#include "ui/statusline.h"

#include <QPushButton>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace crescent {

namespace {

// One axis of the view walk: the positions a loop from `first` in steps of 1 visits while
// it stays <= `last` (fractions and all), and the grid cell each picks (-1 outside the
// grid: the test is on the unrounded position).
struct Axis {
    std::vector<double> positions;
    std::vector<int> cells;
};

Axis walkAxis(double first, double last, int lastCell)
{
    Axis axis;
    for (double position = first; position <= last; position += 1) {
        axis.positions.push_back(position);
        axis.cells.push_back(position >= 0 && position <= lastCell ? toInt32(position) : -1);
    }
    return axis;
}

// The positions of an axis that draw, in walk order: their cells and where they stand.
struct DrawnAxis {
    std::vector<int> cells;
    std::vector<double> positions;
};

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

using PixelSpan = PictureSurface::PixelSpan;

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

// The dots of every drawn cell on one surface, filled as psets in walk order leave them.
class SurfaceDots {
public:
    SurfaceDots(PictureSurface& surface, const DrawnAxis& columns, const DrawnAxis& rows) : surface_(surface)
    {
        std::vector<PixelSpan> columnDots, rowDots;
        for (double x : columns.positions)
            columnDots.push_back(surface.dotColumns(x));
        for (double y : rows.positions)
            rowDots.push_back(surface.dotRows(y));
        columns_ = keptSpans(columnDots, surface.insideSize().width());
        rows_ = keptSpans(rowDots, surface.insideSize().height());
        // Where the kept spans leave no gap, each pixel of the cover gets the colour of its
        // dot in one straight pass, rather than a short fill per dot.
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

    // Ready for the rows of another pass, from the first.
    void restart() { nextRow_ = 0; }

    // Where grid row m's colours can be written straight into the surface, as drawRow would
    // place them; nullptr where they cannot. Rows are asked for in walk order.
    QRgb* rowInPlace(std::size_t m)
    {
        passRowsBefore(m);
        if (!columns_.oneToOne || nextRow_ >= rows_.dots.size() || rows_.dots[nextRow_] != m)
            return nullptr;
        return surface_.scanLine(rows_.spans[nextRow_].first) + columns_.spans[0].first;
    }

    // Grid row m of the walk, its colours one per drawn column. Rows come in walk order.
    void drawRow(std::size_t m, const QRgb* colours)
    {
        passRowsBefore(m);
        for (; nextRow_ < rows_.dots.size() && rows_.dots[nextRow_] == m; ++nextRow_) {
            const PixelSpan pixelRows = rows_.spans[nextRow_];
            QRgb* first = surface_.scanLine(pixelRows.first);
            if (columns_.oneToOne) {
                if (colours != first + columns_.spans[0].first)
                    std::memcpy(first + columns_.spans[0].first, colours, columns_.dots.size() * sizeof(QRgb));
            } else if (!pixelDots_.empty()) {
                QRgb* const cover = first + columns_.coverFirst;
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
                std::memcpy(surface_.scanLine(y) + columns_.coverFirst, first + columns_.coverFirst, covered * sizeof(QRgb));
        }
    }

private:
    void passRowsBefore(std::size_t m)
    {
        while (nextRow_ < rows_.dots.size() && rows_.dots[nextRow_] < m)
            ++nextRow_;
    }

    PictureSurface& surface_;
    KeptSpans columns_, rows_;
    std::vector<std::size_t> pixelDots_;  // for a cover without gaps: the dot of each pixel
    std::size_t nextRow_ = 0;  // the first kept row span not drawn yet
};

// The last value the walk draws inside the display range, if any: the pass leaves frac as
// the rule set it for that value.
const double* lastInRange(const ImageGrid& imgdata, const DrawnAxis& columns, const DrawnAxis& rows,
                          const DisplayRange& range)
{
    for (auto row = rows.cells.rbegin(); row != rows.cells.rend(); ++row) {
        const double* cells = imgdata.row(*row);
        for (auto column = columns.cells.rbegin(); column != columns.cells.rend(); ++column) {
            const double& v = cells[*column];
            if (range.darkval <= v && v <= range.brightval)
                return &v;
        }
    }
    return nullptr;
}

}  // namespace

// What a pass works out from the view, the pen width and the two surfaces' sizes alone: the
// walk and where its dots land. Kept for the next pass while all of these stay the same.
struct DisplayHandlers::PassLayout {
    PassLayout(PictureSurface& picture, PictureSurface& print, const View& v, int width)
        : view(v), drawWidth(width), pictureSize(picture.insideSize()), printSize(print.insideSize()),
          columns(walkAxis(v.viewleft, v.viewright, lastColumn)), rows(walkAxis(v.viewtop, v.viewbottom, lastRow)),
          drawnColumns(drawnPart(columns)), drawnRows(drawnPart(rows)), pictureDots(picture, drawnColumns, drawnRows),
          printDots(print, drawnColumns, drawnRows)
    {
        columnsSideBySide = !drawnColumns.cells.empty();
        for (std::size_t k = 0; k < drawnColumns.cells.size() && columnsSideBySide; ++k)
            columnsSideBySide = drawnColumns.cells[k] == drawnColumns.cells.front() + static_cast<int>(k);
    }

    bool madeFor(const PictureSurface& picture, const PictureSurface& print, const View& v, int width) const
    {
        return v.viewleft == view.viewleft && v.viewright == view.viewright && v.viewtop == view.viewtop
            && v.viewbottom == view.viewbottom && v.viewwidth == view.viewwidth && v.viewheight == view.viewheight
            && width == drawWidth && picture.insideSize() == pictureSize && print.insideSize() == printSize;
    }

    const View view;
    const int drawWidth;
    const QSize pictureSize, printSize;
    const Axis columns, rows;
    const DrawnAxis drawnColumns, drawnRows;
    SurfaceDots pictureDots, printDots;
    bool columnsSideBySide;  // the drawn columns are neighbouring cells, left to right
};

DisplayHandlers::DisplayHandlers(const DisplayControls& controls, StatusLine& status, const ImageGrid& imgdata,
                                 FilterGrid& filtdata, const ColourTable& colortab, const DisplayRange& range,
                                 const ZoomView& zoom, double& frac)
    : ui(controls), status_(status), imgdata_(imgdata), filtdata_(filtdata), colortab_(colortab), range_(range),
      zoom_(zoom), frac_(frac)
{
    connect(ui.Display, &QPushButton::clicked, this, &DisplayHandlers::onDisplayClick);
}

DisplayHandlers::~DisplayHandlers() = default;

void DisplayHandlers::onDisplayClick()
{
    displayPass();
}

void DisplayHandlers::displayPass()
{
    displayPassBeforeClosingStep();
    closingStep();
}

void DisplayHandlers::displayPassBeforeClosingStep()
{
    PictureSurface& picture = *ui.Picture1;
    PictureSurface& print = *ui.printPage;
    picture.cls();
    print.cls();
    status_.show(QStringLiteral("DISPLAYING IMAGE"));

    const View view = viewFor(zoom_);
    view_ = view;
    const int drawWidth = drawWidthFor(zoom_.zoomfac);
    for (PictureSurface* surface : {&picture, &print}) {
        surface->setScale(view.viewleft, view.viewtop, view.viewwidth, view.viewheight);
        surface->setDrawWidth(drawWidth);
    }

    std::array<QRgb, levelCount> palette;
    std::transform(colortab_.begin(), colortab_.end(), palette.begin(), toQRgb);
    LevelCache& levels = levelsForSettings();

    if (walkable(view)) {
        if (!layout_ || !layout_->madeFor(picture, print, view, drawWidth))
            layout_ = std::make_unique<PassLayout>(picture, print, view, drawWidth);
        PassLayout& layout = *layout_;
        const DrawnAxis& drawnColumns = layout.drawnColumns;
        const DrawnAxis& drawnRows = layout.drawnRows;
        layout.pictureDots.restart();
        layout.printDots.restart();
        rowColours_.resize(drawnColumns.cells.size());
        for (std::size_t m = 0; m < drawnRows.cells.size(); ++m) {
            clearUpperVectorHalves();
            QRgb* const inPlace = layout.pictureDots.rowInPlace(m);
            QRgb* const colours = inPlace ? inPlace : rowColours_.data();
            const double* cells = imgdata_.row(drawnRows.cells[m]);
            if (layout.columnsSideBySide)
                levels.coloursOf(cells + drawnColumns.cells.front(), rowColours_.size(), palette.data(), colours);
            else
                levels.coloursOf(cells, drawnColumns.cells.data(), rowColours_.size(), palette.data(), colours);
            layout.pictureDots.drawRow(m, colours);
            layout.printDots.drawRow(m, colours);
        }
        if (const double* v = lastInRange(imgdata_, drawnColumns, drawnRows, range_))
            frac_ = valueToLevel(*v, range_.darkval, range_.brightval, range_.boosts).frac;

        // Each row marks its columns on the top strip and then clears it, and every row marks
        // the bottom strip, which the pass clears at its end: nothing between can show a
        // mark, so only the clears are made. Only the first row's clear changes the top
        // strip (it may hold marks a load left).
        if (!layout.rows.positions.empty())
            ui.LSTopbar->cls();
    }

    ui.LSBotbar->cls();
    status_.show(QStringLiteral("IMAGE FINISHED"));
    emit passFinished();
}

LevelCache& DisplayHandlers::levelsForSettings()
{
    if (!levels_)
        levels_ = std::make_unique<LevelCache>(range_.darkval, range_.brightval, range_.boosts);
    else if (!levels_->madeFor(range_.darkval, range_.brightval, range_.boosts))
        levels_->remake(range_.darkval, range_.brightval, range_.boosts);
    return *levels_;
}

PlotPass DisplayHandlers::plotPass()
{
    return PlotPass(*ui.Picture1, filtdata_, colortab_, levelsForSettings());
}

}  // namespace crescent
