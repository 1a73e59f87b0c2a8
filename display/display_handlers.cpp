// The display pass.
#include "app/mainwindow.h"

#include "core/numbers.h"
#include "display/levelcache.h"
#include "display/plotpix.h"
#include "ui/progressmarks.h"
#include "display/view.h"
#include "print/printpage.h"
#include "ui/picturesurface.h"

#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace crescent;

namespace {

QRgb toQRgb(Colour colour) { return qRgb(redOf(colour), greenOf(colour), blueOf(colour)); }

// The levels for the current display settings, made anew when they have changed.
LevelCache& levelsFor(std::unique_ptr<LevelCache>& levels, const WindowState& state)
{
    // Replacing the cache destroys the old one, so a reference from an earlier call holds only
    // until a call that finds changed settings.
    if (!levels || !levels->madeFor(state.darkval, state.brightval, state.boosts))
        levels = std::make_unique<LevelCache>(state.darkval, state.brightval, state.boosts);
    return *levels;
}

// One axis of the view walk: the positions a loop from `first` in steps of 1 visits while
// it stays <= `last` (fractions and all), the grid cell each picks (-1 outside the grid:
// the test is on the unrounded position), and where a one-pixel dot lands on each surface.
struct Axis {
    // The four vectors run in parallel: one index means the same step of the walk in each.
    std::vector<double> positions;
    std::vector<int> cells;
    std::vector<int> picturePixels;
    std::vector<int> printPixels;
};

// The member pointer lets one loop serve both axes: pixelColumn for columns, pixelRow for rows.
Axis walkAxis(double first, double last, int lastCell, int (PictureSurface::*pixelOf)(double) const,
              const PictureSurface& picture, const PictureSurface& print)
{
    Axis axis;
    for (double position = first; position <= last; position += 1) {
        axis.positions.push_back(position);
        // Testing before rounding keeps a position such as -0.4 outside the grid, though it would
        // round to cell 0.
        axis.cells.push_back(position >= 0 && position <= lastCell ? toInt32(position) : -1);
        axis.picturePixels.push_back((picture.*pixelOf)(position));
        axis.printPixels.push_back((print.*pixelOf)(position));
    }
    return axis;
}

}  // namespace

void MainWindow::connectDisplayHandlers()
{
    connect(ui.Display, &QPushButton::clicked, this, &MainWindow::onDisplayClick);
}

void MainWindow::onDisplayClick()
{
    displayPass();
}

// Clears both surfaces, fits them to the current view, then walks the view row by row and draws
// each grid cell on picture and print alike. A view that is not walkable skips the drawing but
// still goes through the closing steps.
void MainWindow::displayPass()
{
    PictureSurface& picture = *ui.Picture1;
    PictureSurface& print = printPage().surface();
    picture.cls();
    print.cls();
    showStatus(QStringLiteral("DISPLAYING IMAGE"));

    const View view = viewFor(state_.zoomfac, state_.zoomx, state_.zoomy, state_.fullwidth, state_.fullheight);
    state_.view = view;
    const int drawWidth = drawWidthFor(state_.zoomfac);
    // Both surfaces need the new scale and pen before walkAxis asks them where its positions land.
    for (PictureSurface* surface : {&picture, &print}) {
        surface->setScale(view.viewleft, view.viewtop, view.viewwidth, view.viewheight);
        surface->setDrawWidth(drawWidth);
    }

    // Converting the colours once leaves a plain lookup for each cell.
    std::array<QRgb, levelCount> palette;
    std::transform(state_.colortab.begin(), state_.colortab.end(), palette.begin(), toQRgb);
    LevelCache levels(state_.darkval, state_.brightval, state_.boosts);
    ProgressMarks rowMarks(*ui.LSTopbar);
    ProgressMarks imageMarks(*ui.LSBotbar);
    bool anyInRange = false;
    double lastInRange = 0;
    // Besides giving the colour, this remembers the latest value within the range, both ends
    // included. Values outside the range still get a colour but leave lastInRange alone, so the
    // order of calls decides what frac becomes.
    const auto colourOf = [&](double v) {
        if (state_.darkval <= v && v <= state_.brightval) {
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
                const double* cells = state_.imgdata.row(rows.cells[j]);
                if (onePixel) {
                    // A null row means that this row misses the surface. The two surfaces are
                    // checked separately, as a dot may land on one and not the other.
                    QRgb* pictureRow = rows.picturePixels[j] >= 0 ? picture.scanLine(rows.picturePixels[j]) : nullptr;
                    QRgb* printRow = rows.printPixels[j] >= 0 ? print.scanLine(rows.printPixels[j]) : nullptr;
                    for (std::size_t i = 0; i < columns.positions.size(); ++i) {
                        if (columns.cells[i] < 0)
                            continue;
                        // Called even when neither surface shows the dot, because the value still
                        // counts towards lastInRange.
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
                        // pset takes view positions, not the precomputed pixels, so fractional
                        // positions are passed on unrounded.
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
                // The snapshot has to come before the clear below, while the marks are still on
                // the strip.
                if (j == 1)
                    markedRow = rowMarks.snapshot();
            }
            rowMarks.clear();
            // Rows outside the grid draw nothing but still count as progress on both strips.
            imageMarks.mark(ypos);
        }
    }
    // Only the last value in range matters for frac, so the rule runs once after the walk. If no
    // value was in range, frac keeps its earlier value.
    if (anyInRange)
        state_.frac = valueToLevel(lastInRange, state_.darkval, state_.brightval, state_.boosts).frac;

    imageMarks.clear();
    showStatus(QStringLiteral("IMAGE FINISHED"));
    closingStep();
}

void MainWindow::plotpixOnSurface(int x, int y, std::int32_t value)
{
    // Outside a filter pass the settings may have changed since the last call.
    const auto level = static_cast<std::size_t>(levelsFor(plotLevels_, state_).level(value));
    ui.Picture1->pset(x, y, toQRgb(state_.colortab[level]));
}

// Prepares direct pixel writing for a whole filter pass: levels, palette, row pointers and pixel
// columns are looked up once here instead of at each cell. They are snapshots, so the settings,
// the colour table and the surface must stay unchanged until endPassDrawing.
void MainWindow::beginPassDrawing()
{
    PictureSurface& picture = *ui.Picture1;
    if (picture.drawWidth() != 1)
        return;  // wider dots keep the ordinary path
    if (!passDrawing_)
        passDrawing_ = std::make_unique<PassDrawing>();
    PassDrawing& pass = *passDrawing_;
    // This points into plotLevels_, so it dangles if levelsFor replaces that cache during the
    // pass.
    pass.levels = &levelsFor(plotLevels_, state_);
    std::transform(state_.colortab.begin(), state_.colortab.end(), pass.palette.begin(), toQRgb);
    // Rows that miss the picture are stored as null, so a null entry must be checked before
    // writing.
    for (int y = 0; y <= lastRow; ++y) {
        const int row = picture.pixelRow(y);
        pass.pixelRows[static_cast<std::size_t>(y)] = row >= 0 ? picture.scanLine(row) : nullptr;
    }
    for (int x = 0; x <= lastColumn; ++x)
        pass.pixelColumns[static_cast<std::size_t>(x)] = picture.pixelColumn(x);
    // Set last, once all the tables are filled.
    passDrawingActive_ = true;
}

void MainWindow::endPassDrawing()
{
    // The PassDrawing object stays allocated for the next pass, but its pointers count only while
    // the flag is set; beginPassDrawing refills them.
    passDrawingActive_ = false;
}
