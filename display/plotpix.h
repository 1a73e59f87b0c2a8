#pragma once
// plotpix, defined inline: a filter pass calls it for every interior cell, so its common
// path compiles into the pass's loop. Include this where plotpix is called.

#include "app/mainwindow.h"
#include "core/colortable.h"
#include "display/levelcache.h"
#include "core/imagegrid.h"

#include <QRgb>

#include <algorithm>
#include <array>

namespace crescent {

// What plotpix needs while a filter pass draws one-pixel dots on Picture1, fixed for the
// whole pass: nothing can change the settings, the colours or the scale meanwhile.
struct PassDrawing {
    LevelCache* levels = nullptr;
    std::array<QRgb, levelCount> palette{};
    std::array<QRgb*, gridHeight> pixelRows{};  // where a dot of grid row y lands, or nullptr
    std::array<int, gridWidth> pixelColumns{};  // the same for grid column x, or -1
};

}  // namespace crescent

inline void MainWindow::plotpix(int x, int y)
{
    if (!crescent::FilterGrid::contains(x, y))
        return;
    std::int32_t& cell = state_.filtdata.at(x, y);
    cell = std::clamp<std::int32_t>(cell, 0, static_cast<std::int32_t>(crescent::maxval));
    if (passDrawingActive_) [[likely]] {
        const crescent::PassDrawing& pass = *passDrawing_;
        QRgb* const row = pass.pixelRows[static_cast<std::size_t>(y)];
        const int column = pass.pixelColumns[static_cast<std::size_t>(x)];
        if (row && column >= 0)
            row[column] = pass.palette[static_cast<std::size_t>(pass.levels->level(cell))];
        return;
    }
    plotpixOnSurface(x, y, cell);
}
