#pragma once
// Shared by the print-out tests: a page drawing whose parts can be told apart once printed.

#include "app/mainwindow.h"
#include "print/printpage.h"
#include "ui/picturesurface.h"

#include "core/imagegrid.h"

#include <QImage>

namespace printcheck {

// The four quadrants of the page, clockwise from the top left.
inline const QRgb quadrantColours[4] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(0, 160, 0)};

inline QRgb quadrantColourAt(QPointF fraction)
{
    const bool right = fraction.x() >= 0.5, bottom = fraction.y() >= 0.5;
    return quadrantColours[bottom ? (right ? 2 : 3) : (right ? 1 : 0)];
}

// Fills the page's drawing with the four quadrants, one dot per pixel.
inline void drawQuadrants(PrintPage& page)
{
    PictureSurface& surface = page.surface();
    const QSize size = surface.insideSize();
    surface.setPixelScale();
    surface.setDrawWidth(1);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            surface.pset(x, y, quadrantColourAt(QPointF(double(x) / size.width(), double(y) / size.height())));
}

// Fills the image with four quadrants of values 0, 1/3, 2/3 and all of the full range,
// clockwise from the top left.
inline void fillQuadrantValues(crescent::ImageGrid& grid)
{
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x) {
            const bool right = 2 * x >= crescent::gridWidth, bottom = 2 * y >= crescent::gridHeight;
            const int quadrant = bottom ? (right ? 2 : 3) : (right ? 1 : 0);
            grid.at(x, y) = quadrant * 65535.0 / 3;
        }
}

}  // namespace printcheck
