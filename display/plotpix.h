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
#include <vector>

namespace crescent {

inline QRgb toQRgb(Colour colour) { return qRgb(redOf(colour), greenOf(colour), blueOf(colour)); }

// The cells a filter pass draws: grid columns firstColumn..lastColumn of rows
// firstRow..lastRow, inside the grid.
struct CellBlock {
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;

    bool operator==(const CellBlock&) const = default;
    std::size_t columns() const { return static_cast<std::size_t>(lastColumn - firstColumn + 1); }
    bool insideGrid() const
    {
        return firstColumn <= lastColumn && firstRow <= lastRow && FilterGrid::contains(firstColumn, firstRow)
            && FilterGrid::contains(lastColumn, lastRow);
    }
};

// Where a block's dots land on Picture1: the block is walked as a view of whole cells is.
// The display keeps it for the next pass while the block and the area's size, scale and pen
// width stay.
class BlockRaster {
public:
    BlockRaster(PictureSurface& picture, const CellBlock& block)
        : block_(block), raster_(picture, ViewWalk(cellsOf(block))), rowColours_(block.insideGrid() ? block.columns() : 0)
    {
    }

    bool madeFor(const PictureSurface& picture, const CellBlock& block) const
    {
        return block == block_ && raster_.madeFor(picture);
    }

    const CellBlock& block() const { return block_; }
    SurfaceRaster& raster() { return raster_; }
    // A row's colours where they cannot go straight to Picture1.
    QRgb* rowColours() { return rowColours_.data(); }

private:
    // The block as a view of whole cells; a block outside the grid walks nothing.
    static View cellsOf(const CellBlock& block)
    {
        View cells;
        if (!block.insideGrid()) {
            cells.viewright = cells.viewleft - 1;
            return cells;
        }
        cells.viewleft = block.firstColumn;
        cells.viewright = block.lastColumn;
        cells.viewtop = block.firstRow;
        cells.viewbottom = static_cast<std::int16_t>(block.lastRow);
        return cells;
    }

    const CellBlock block_;
    SurfaceRaster raster_;
    std::vector<QRgb> rowColours_;
};

// plotpix for the length of one filter pass over a block of cells, drawn row by row from the
// top down: what plotpix for each cell, left to right, would draw. What it draws with is
// fixed for the pass; keep it no longer than the pass.
class PlotPass {
public:
    PlotPass(BlockRaster& blockRaster, FilterGrid& filtdata, const ColourTable& colortab, LevelCache& levels)
        : blockRaster_(blockRaster), filtdata_(filtdata), levels_(levels)
    {
        std::transform(colortab.begin(), colortab.end(), palette_.begin(), toQRgb);
        blockRaster.raster().restart();
    }
    PlotPass(const PlotPass&) = delete;
    PlotPass& operator=(const PlotPass&) = delete;

    // The block's cells of row y, clamped into 0..maxval and drawn. A row above the last one
    // drawn starts the walk again.
    void plotRow(int y)
    {
        const CellBlock& block = blockRaster_.block();
        if (y < block.firstRow || y > block.lastRow || !block.insideGrid())
            return;
        clearUpperVectorHalves();
        SurfaceRaster& raster = blockRaster_.raster();
        if (y <= lastRowDrawn_)
            raster.restart();
        lastRowDrawn_ = y;
        std::int32_t* const cells = filtdata_.row(y) + block.firstColumn;
        const std::size_t count = block.columns();
        for (std::size_t k = 0; k < count; ++k)
            cells[k] = std::clamp<std::int32_t>(cells[k], 0, static_cast<std::int32_t>(maxval));
        const auto m = static_cast<std::size_t>(y - block.firstRow);
        QRgb* const inPlace = raster.rowInPlace(m);
        QRgb* const colours = inPlace ? inPlace : blockRaster_.rowColours();
        levels_.coloursOf(cells, count, palette_.data(), colours);
        raster.drawRow(m, colours);
    }

private:
    BlockRaster& blockRaster_;
    FilterGrid& filtdata_;
    LevelCache& levels_;
    std::array<QRgb, levelCount> palette_{};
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
