#include "display/displayhandlers.h"

#include "core/numbers.h"
#include "core/vectorstate.h"
#include "display/levelcache.h"
#include "display/rasteriser.h"
#include "display/surfaceraster.h"
#include "ui/closingstep.h"
#include "ui/picturesurface.h"
#include "ui/statusline.h"

#include <QPushButton>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace crescent {

namespace {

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
        : view(v), drawWidth(width), pictureSize(picture.insideSize()), printSize(print.insideSize()), walk(v),
          pictureDots(picture, walk), printDots(print, walk)
    {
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
    const ViewWalk walk;
    SurfaceRaster pictureDots, printDots;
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
        const DrawnAxis& drawnColumns = layout.walk.drawnColumns;
        const DrawnAxis& drawnRows = layout.walk.drawnRows;
        layout.pictureDots.restart();
        layout.printDots.restart();
        rowColours_.resize(drawnColumns.cells.size());
        for (std::size_t m = 0; m < drawnRows.cells.size(); ++m) {
            clearUpperVectorHalves();
            QRgb* const inPlace = layout.pictureDots.rowInPlace(m);
            QRgb* const colours = inPlace ? inPlace : rowColours_.data();
            const double* cells = imgdata_.row(drawnRows.cells[m]);
            if (layout.walk.columnsSideBySide)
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
        if (!layout.walk.rows.positions.empty())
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

PlotPass DisplayHandlers::plotPass(const CellBlock& block)
{
    if (!blockRaster_ || !blockRaster_->madeFor(*ui.Picture1, block))
        blockRaster_ = std::make_unique<BlockRaster>(*ui.Picture1, block);
    return PlotPass(*blockRaster_, filtdata_, colortab_, levelsForSettings());
}

void DisplayHandlers::plotpix(int x, int y)
{
    if (!FilterGrid::contains(x, y))
        return;
    std::int32_t& cell = filtdata_.at(x, y);
    cell = std::clamp<std::int32_t>(cell, 0, static_cast<std::int32_t>(maxval));
    ui.Picture1->pset(x, y, toQRgb(colortab_[static_cast<std::size_t>(levelsForSettings().level(cell))]));
}

}  // namespace crescent
