#pragma once
// plotpix: draws one filter output cell on Picture1 with the display settings. A filter pass
// calls it for every interior cell, so it is defined inline and what it draws with is fixed
// once for the pass: nothing can change the settings, the colours or the scale meanwhile.

#include "core/colourtable.h"
#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "core/vectorstate.h"
#include "display/levelcache.h"
#include "ui/picturesurface.h"

#include <QRgb>

#include <algorithm>
#include <array>

namespace crescent {

inline QRgb toQRgb(Colour colour) { return qRgb(redOf(colour), greenOf(colour), blueOf(colour)); }

// plotpix for the length of one filter pass. One-pixel dots go straight into the rows
// they land on; wider dots are drawn through the surface. Keep it no longer than the pass.
class PlotPass {
public:
    PlotPass(PictureSurface& picture, FilterGrid& filtdata, const ColourTable& colortab, LevelCache& levels)
        : picture_(picture), filtdata_(filtdata), colortab_(colortab), levels_(levels), onePixel_(picture.drawWidth() == 1)
    {
        if (!onePixel_)
            return;
        std::transform(colortab.begin(), colortab.end(), palette_.begin(), toQRgb);
        for (int y = 0; y <= lastRow; ++y) {
            const int row = picture.pixelRow(y);
            pixelRows_[static_cast<std::size_t>(y)] = row >= 0 ? picture.scanLine(row) : nullptr;
        }
        for (int x = 0; x <= lastColumn; ++x)
            pixelColumns_[static_cast<std::size_t>(x)] = picture.pixelColumn(x);
        columnsSideBySide_ = pixelColumns_[0] >= 0;
        for (int x = 1; x <= lastColumn && columnsSideBySide_; ++x)
            columnsSideBySide_ = pixelColumns_[static_cast<std::size_t>(x)] == pixelColumns_[0] + x;
    }
    PlotPass(const PlotPass&) = delete;
    PlotPass& operator=(const PlotPass&) = delete;

    void plotpix(int x, int y)
    {
        if (!FilterGrid::contains(x, y))
            return;
        std::int32_t& cell = filtdata_.at(x, y);
        cell = std::clamp<std::int32_t>(cell, 0, static_cast<std::int32_t>(maxval));
        const auto level = static_cast<std::size_t>(levels_.level(cell));
        if (onePixel_) [[likely]] {
            QRgb* const row = pixelRows_[static_cast<std::size_t>(y)];
            const int column = pixelColumns_[static_cast<std::size_t>(x)];
            if (row && column >= 0)
                row[column] = palette_[level];
            return;
        }
        picture_.pset(x, y, toQRgb(colortab_[level]));
    }

    // plotpix for the cells x = first .. first + count - 1 of row y, left to right: the same
    // cells and pixels, with the clamping and the look-ups each in a loop of its own.
    void plotRun(int y, int first, int count)
    {
        if (!FilterGrid::contains(first, y) || count <= 0 || !FilterGrid::contains(first + count - 1, y))
            return;
        clearUpperVectorHalves();
        std::int32_t* const cells = filtdata_.row(y) + first;
        for (int k = 0; k < count; ++k)
            cells[k] = std::clamp<std::int32_t>(cells[k], 0, static_cast<std::int32_t>(maxval));
        if (!onePixel_ || !columnsSideBySide_) {
            for (int k = 0; k < count; ++k)
                plotpix(first + k, y);
            return;
        }
        QRgb* const row = pixelRows_[static_cast<std::size_t>(y)];
        if (!row)
            return;
        QRgb* const out = row + pixelColumns_[static_cast<std::size_t>(first)];
        for (int k = 0; k < count; ++k)
            out[k] = palette_[static_cast<std::size_t>(levels_.level(cells[k]))];
    }

private:
    PictureSurface& picture_;
    FilterGrid& filtdata_;
    const ColourTable& colortab_;
    LevelCache& levels_;
    const bool onePixel_;
    std::array<QRgb, levelCount> palette_{};
    std::array<QRgb*, gridHeight> pixelRows_{};  // where a dot of grid row y lands, or nullptr
    std::array<int, gridWidth> pixelColumns_{};  // the same for grid column x, or -1
    bool columnsSideBySide_ = false;  // the grid's columns land on pixels side by side, in order
};

// What the filter commands ask of the display: a plotpix for one pass, and a display pass
// up to its closing step, which the command takes once its own last steps are done, so the
// window repaints once.
class FilterDisplay {
public:
    virtual PlotPass plotPass() = 0;
    virtual void displayPassBeforeClosingStep() = 0;

protected:
    ~FilterDisplay() = default;
};

}  // namespace crescent
