// The display pass and plotpix.
#include "app/mainwindow.h"

#include "app/numbers.h"
#include "display/levelcache.h"
#include "display/progressmarks.h"
#include "display/view.h"
#include "print/printpage.h"
#include "ui/picturesurface.h"

#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>

using namespace crescent;

namespace {

QRgb toQRgb(Colour colour) { return qRgb(redOf(colour), greenOf(colour), blueOf(colour)); }

// Any magnification from 1 up gives a view of at most the area's size; this only keeps an
// absurd centre or size from turning the loops endless.
bool walkable(const View& view)
{
    const auto sane = [](double v) { return std::isfinite(v) && std::abs(v) < 1e9; };
    return sane(view.viewleft) && sane(view.viewright) && sane(view.viewtop)
        && view.viewright - view.viewleft < 1e6 && view.viewbottom - view.viewtop < 1e6;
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
    for (PictureSurface* surface : {&picture, &print}) {
        surface->setScale(view.viewleft, view.viewtop, view.viewwidth, view.viewheight);
        surface->setDrawWidth(drawWidth);
    }

    std::array<QRgb, levelCount> palette;
    std::transform(state_.colortab.begin(), state_.colortab.end(), palette.begin(), toQRgb);
    LevelCache levels(state_.darkval, state_.brightval, state_.boosts);
    ProgressMarks rowMarks(*ui.LSTopbar);
    ProgressMarks imageMarks(*ui.LSBotbar);
    bool anyInRange = false;
    double lastInRange = 0;

    if (walkable(view)) {
        const double viewright = view.viewright;
        const double viewbottom = view.viewbottom;
        for (double ypos = view.viewtop; ypos <= viewbottom; ypos += 1) {
            const bool rowInside = ypos >= 0 && ypos <= lastRow;
            const double* cells = rowInside ? state_.imgdata.row(toInt32(ypos)) : nullptr;
            for (double xpos = view.viewleft; xpos <= viewright; xpos += 1) {
                if (rowInside && xpos >= 0 && xpos <= lastColumn) {
                    const double v = cells[toInt32(xpos)];
                    if (state_.darkval <= v && v <= state_.brightval) {
                        anyInRange = true;
                        lastInRange = v;
                    }
                    const QRgb colour = palette[static_cast<std::size_t>(levels.level(v))];
                    picture.pset(xpos, ypos, colour);
                    print.pset(xpos, ypos, colour);
                }
                rowMarks.mark(xpos);
            }
            rowMarks.clear();
            imageMarks.mark(ypos);
        }
    }
    if (anyInRange)
        state_.frac = valueToLevel(lastInRange, state_.darkval, state_.brightval, state_.boosts).frac;

    imageMarks.clear();
    showStatus(QStringLiteral("IMAGE FINISHED"));
    closingStep();
}

void MainWindow::plotpix(int x, int y)
{
    if (!FilterGrid::contains(x, y))
        return;
    std::int32_t& cell = state_.filtdata.at(x, y);
    cell = std::clamp<std::int32_t>(cell, 0, static_cast<std::int32_t>(maxval));
    const Level level = valueToLevel(cell, state_.darkval, state_.brightval, state_.boosts);
    if (level.inRange)
        state_.frac = level.frac;
    ui.Picture1->pset(x, y, toQRgb(state_.colortab[static_cast<std::size_t>(level.level)]));
}
