#pragma once
// A view's walk rasterised onto one picture area: where its dots land, from the area's size,
// scale and pen width as they are when it is made.

#include "display/rasteriser.h"
#include "ui/picturesurface.h"

#include <QRgb>
#include <QSize>

#include <type_traits>

namespace crescent {

static_assert(std::is_same_v<QRgb, PixelColour>, "a picture area's pixels are what the rasteriser writes");

class SurfaceRaster {
public:
    SurfaceRaster(PictureSurface& surface, const ViewWalk& walk);
    SurfaceRaster(const SurfaceRaster&) = delete;
    SurfaceRaster& operator=(const SurfaceRaster&) = delete;

    // Whether the area's size, scale and pen width are still those it was made for.
    bool madeFor(const PictureSurface& surface) const;

    // As DotRaster's, on the area.
    void restart() { dots_.restart(); }
    QRgb* rowInPlace(std::size_t m) { return dots_.rowInPlace(m); }
    void drawRow(std::size_t m, const QRgb* colours) { dots_.drawRow(m, colours); }

private:
    // The area's pixel rows, as the raster writes them.
    struct Rows {
        PictureSurface& surface;
        PixelColour* pixelRow(int y) { return surface.scanLine(y); }
    };

    // What the dots' places were worked out from.
    struct Geometry {
        QSize size;
        double left, top, width, height;
        int drawWidth;
        bool operator==(const Geometry&) const = default;
    };
    static Geometry geometryOf(const PictureSurface& surface);

    PictureSurface& surface_;
    const Geometry geometry_;
    Rows rows_;
    DotRaster<Rows> dots_;
};

}  // namespace crescent
