#pragma once
// plotpix: draws filter output cells on Picture1 with the display settings. A filter pass
// draws its block of cells row by row through the display pass's rasteriser, which leaves
// what plotpix for every cell in the same order would. What it draws with is fixed once for
// the pass: nothing can change the settings, the colours or the scale meanwhile.

#include "core/colourtable.h"
#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "core/vectorstate.h"
#include "display/levelcache.h"
#include "display/rasteriser.h"
#include "display/surfaceraster.h"
#include "ui/picturesurface.h"

#include <QRgb>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace crescent {

inline QRgb toQRgb(Colour colour) { return qRgb(redOf(colour), greenOf(colour), blueOf(colour)); }

// The cells a filter pass draws: grid columns firstColumn..lastColumn of rows
// firstRow..lastRow.
struct CellBlock {
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;
};

// plotpix for the length of one filter pass over a block of cells. Keep it no longer than
// the pass.
class PlotPass {
public:
    PlotPass(PictureSurface& picture, FilterGrid& filtdata, const ColourTable& colortab, LevelCache& levels,
             const CellBlock& block)
        : picture_(picture), filtdata_(filtdata), levels_(levels), block_(block)
    {
        std::transform(colortab.begin(), colortab.end(), palette_.begin(), toQRgb);
    }
    PlotPass(const PlotPass&) = delete;
    PlotPass& operator=(const PlotPass&) = delete;

    // One cell alone: clamped into 0..maxval and drawn as its dot.
    void plotpix(int x, int y)
    {
        if (!FilterGrid::contains(x, y))
            return;
        std::int32_t& cell = filtdata_.at(x, y);
        cell = std::clamp<std::int32_t>(cell, 0, static_cast<std::int32_t>(maxval));
        picture_.pset(x, y, palette_[static_cast<std::size_t>(levels_.level(cell))]);
    }

    // The block's cells of row y, clamped and drawn: what plotpix for each, left to right,
    // draws, when the rows come from the top down.
    void plotRow(int y)
    {
        if (y < block_.firstRow || y > block_.lastRow || block_.lastColumn < block_.firstColumn
            || !FilterGrid::contains(block_.firstColumn, block_.firstRow) || !FilterGrid::contains(block_.lastColumn, block_.lastRow))
            return;
        clearUpperVectorHalves();
        SurfaceRaster& raster = rasterForRow(y);
        std::int32_t* const cells = filtdata_.row(y) + block_.firstColumn;
        const auto count = static_cast<std::size_t>(block_.lastColumn - block_.firstColumn + 1);
        for (std::size_t k = 0; k < count; ++k)
            cells[k] = std::clamp<std::int32_t>(cells[k], 0, static_cast<std::int32_t>(maxval));
        const auto m = static_cast<std::size_t>(y - block_.firstRow);
        QRgb* const inPlace = raster.rowInPlace(m);
        QRgb* const colours = inPlace ? inPlace : rowColours_.data();
        for (std::size_t k = 0; k < count; ++k)
            colours[k] = palette_[static_cast<std::size_t>(levels_.level(cells[k]))];
        raster.drawRow(m, colours);
    }

private:
    // The block's raster, made at the pass's first row; a row above the last one drawn
    // starts the walk again.
    SurfaceRaster& rasterForRow(int y)
    {
        if (!raster_) {
            View cells;
            cells.viewleft = block_.firstColumn;
            cells.viewright = block_.lastColumn;
            cells.viewtop = block_.firstRow;
            cells.viewbottom = static_cast<std::int16_t>(block_.lastRow);
            raster_.emplace(picture_, ViewWalk(cells));
            rowColours_.resize(static_cast<std::size_t>(block_.lastColumn - block_.firstColumn + 1));
        } else if (y <= lastRowDrawn_) {
            raster_->restart();
        }
        lastRowDrawn_ = y;
        return *raster_;
    }

    PictureSurface& picture_;
    FilterGrid& filtdata_;
    LevelCache& levels_;
    const CellBlock block_;
    std::array<QRgb, levelCount> palette_{};
    std::optional<SurfaceRaster> raster_;
    std::vector<QRgb> rowColours_;  // a row's colours where they cannot go straight to Picture1
    int lastRowDrawn_ = -1;
};

// What the filter commands ask of the display: a plotpix for one pass over a block of cells, and a display pass
// up to its closing step, which the command takes once its own last steps are done, so the
// window repaints once.
class FilterDisplay {
public:
    virtual PlotPass plotPass(const CellBlock& block) = 0;
    virtual void displayPassBeforeClosingStep() = 0;

protected:
    ~FilterDisplay() = default;
};

}  // namespace crescent
