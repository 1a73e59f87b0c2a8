#pragma once
// The page as it goes to paper: the print page's drawing at its size on the screen, pixel
// for pixel, with no smoothing. Kept apart from the printer so the page can be checked as
// an image.

#include <QImage>
#include <QSizeF>

class QPainter;

namespace pagerender {

// The screen the drawing was made for: its pixels are this many to the inch.
inline constexpr int screenDpi = 96;

// The drawing's size on a device of the given resolution, in that device's pixels.
QSizeF printedSize(QSize drawing, int deviceDpi);

// Paints the drawing with its top-left corner at the painter's origin, at its screen size
// on a device of deviceDpi; each screen pixel becomes a sharp block.
void paintPage(QPainter& painter, const QImage& drawing, int deviceDpi);

// What paintPage puts on a white sheet of the drawing's printed size.
QImage renderPage(const QImage& drawing, int deviceDpi = screenDpi);

}  // namespace pagerender
