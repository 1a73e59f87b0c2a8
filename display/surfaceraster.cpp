/*
 * Asks the surface which pixels a dot covers at each drawn column and row position of a walk, then
 * has DotPlaces settle the overlaps per axis for the raster.
 */
#include "display/surfaceraster.h"

namespace crescent {

namespace {

PixelSpan spanOf(PictureSurface::PixelSpan dot) { return {dot.first, dot.end}; }

std::vector<PixelSpan> columnDots(const PictureSurface& surface, const DrawnAxis& columns)
{
    std::vector<PixelSpan> dots;
    for (double x : columns.positions)
        dots.push_back(spanOf(surface.dotColumns(x)));
    return dots;
}

std::vector<PixelSpan> rowDots(const PictureSurface& surface, const DrawnAxis& rows)
{
    std::vector<PixelSpan> dots;
    for (double y : rows.positions)
        dots.push_back(spanOf(surface.dotRows(y)));
    return dots;
}

}  // namespace

// dots_ keeps a reference to rows_ inside this object, so a copy's raster would still write
// through the first object's rows_.
SurfaceRaster::SurfaceRaster(PictureSurface& surface, const ViewWalk& walk)
    : surface_(surface), geometry_(geometryOf(surface)),
      rows_{surface}, dots_(DotPlaces(columnDots(surface, walk.drawnColumns), surface.insideSize().width(),
                                      rowDots(surface, walk.drawnRows), surface.insideSize().height()),
                            rows_)
{
}

// Another surface fails even with equal geometry, since drawing goes only to surface_.
bool SurfaceRaster::madeFor(const PictureSurface& surface) const
{
    return &surface == &surface_ && geometryOf(surface) == geometry_;
}

SurfaceRaster::Geometry SurfaceRaster::geometryOf(const PictureSurface& surface)
{
    // A further surface setting that shifts or resizes dots must join this list, or madeFor would
    // accept stale spans.
    return {surface.insideSize(), surface.scaleLeft(), surface.scaleTop(), surface.scaleWidth(), surface.scaleHeight(),
            surface.drawWidth()};
}

}  // namespace crescent
