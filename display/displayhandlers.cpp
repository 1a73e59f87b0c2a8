#include "display/displayhandlers.h"

#include "core/numbers.h"
#include "display/levelcache.h"
#include "ui/closingstep.h"
#include "ui/picturesurface.h"
#include "ui/progressmarks.h"
#include "ui/statusline.h"

#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace crescent {

namespace {

// One axis of the view walk: the positions a loop from `first` in steps of 1 visits while
// it stays <= `last` (fractions and all), the grid cell each picks (-1 outside the grid:
// the test is on the unrounded position), and where a one-pixel dot lands on each surface.
struct Axis {
    std::vector<double> positions;
    std::vector<int> cells;
    std::vector<int> picturePixels;
    std::vector<int> printPixels;
};

Axis walkAxis(double first, double last, int lastCell, int (PictureSurface::*pixelOf)(double) const,
              const PictureSurface& picture, const PictureSurface& print)
{
    Axis axis;
    for (double position = first; position <= last; position += 1) {
        axis.positions.push_back(position);
        axis.cells.push_back(position >= 0 && position <= lastCell ? toInt32(position) : -1);
        axis.picturePixels.push_back((picture.*pixelOf)(position));
        axis.printPixels.push_back((print.*pixelOf)(position));
    }
    return axis;
}

}  // namespace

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
    LevelCache levels(range_.darkval, range_.brightval, range_.boosts);
    ProgressMarks rowMarks(*ui.LSTopbar);
    ProgressMarks imageMarks(*ui.LSBotbar);
    bool anyInRange = false;
    double lastInRange = 0;
    const auto colourOf = [&](double v) {
        if (range_.darkval <= v && v <= range_.brightval) {
            anyInRange = true;
            lastInRange = v;
        }
        return palette[static_cast<std::size_t>(levels.level(v))];
    };

    if (walkable(view)) {
        const Axis columns = walkAxis(view.viewleft, view.viewright, lastColumn, &PictureSurface::pixelColumn, picture, print);
        const Axis rows = walkAxis(view.viewtop, view.viewbottom, lastRow, &PictureSurface::pixelRow, picture, print);
        // One-pixel dots go straight into the rows they land on; wider ones are squares.
        const bool onePixel = drawWidth <= 1;
        QImage markedRow;
        for (std::size_t j = 0; j < rows.positions.size(); ++j) {
            const double ypos = rows.positions[j];
            if (rows.cells[j] >= 0) {
                const double* cells = imgdata_.row(rows.cells[j]);
                if (onePixel) {
                    QRgb* pictureRow = rows.picturePixels[j] >= 0 ? picture.scanLine(rows.picturePixels[j]) : nullptr;
                    QRgb* printRow = rows.printPixels[j] >= 0 ? print.scanLine(rows.printPixels[j]) : nullptr;
                    for (std::size_t i = 0; i < columns.positions.size(); ++i) {
                        if (columns.cells[i] < 0)
                            continue;
                        const QRgb colour = colourOf(cells[columns.cells[i]]);
                        if (pictureRow && columns.picturePixels[i] >= 0)
                            pictureRow[columns.picturePixels[i]] = colour;
                        if (printRow && columns.printPixels[i] >= 0)
                            printRow[columns.printPixels[i]] = colour;
                    }
                } else {
                    for (std::size_t i = 0; i < columns.positions.size(); ++i) {
                        if (columns.cells[i] < 0)
                            continue;
                        const QRgb colour = colourOf(cells[columns.cells[i]]);
                        picture.pset(columns.positions[i], ypos, colour);
                        print.pset(columns.positions[i], ypos, colour);
                    }
                }
            }
            // Every row marks the same columns on a cleared strip (the first may start on
            // marks a load left), so the second row's marks serve all later rows.
            if (j >= 2) {
                rowMarks.restore(markedRow);
            } else {
                for (double xpos : columns.positions)
                    rowMarks.mark(xpos);
                if (j == 1)
                    markedRow = rowMarks.snapshot();
            }
            rowMarks.clear();
            imageMarks.mark(ypos);
        }
    }
    if (anyInRange)
        frac_ = valueToLevel(lastInRange, range_.darkval, range_.brightval, range_.boosts).frac;

    imageMarks.clear();
    status_.show(QStringLiteral("IMAGE FINISHED"));
    closingStep();
}

LevelCache& DisplayHandlers::levelsForSettings()
{
    if (!plotLevels_ || !plotLevels_->madeFor(range_.darkval, range_.brightval, range_.boosts))
        plotLevels_ = std::make_unique<LevelCache>(range_.darkval, range_.brightval, range_.boosts);
    return *plotLevels_;
}

PlotPass DisplayHandlers::plotPass()
{
    return PlotPass(*ui.Picture1, filtdata_, colortab_, levelsForSettings());
}

}  // namespace crescent
