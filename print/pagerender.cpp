/*
 * Scales a drawing from screen pixels to a device's resolution; printedSize sets the size for both
 * the painting and the page image, so the two agree.
 */
#include "print/pagerender.h"

#include <QPainter>

#include <cmath>

namespace pagerender {

QSizeF printedSize(QSize drawing, int deviceDpi)
{
    // At 1200 dpi the factor is 12.5, so 361 pixels become 4512.5.
    const double factor = static_cast<double>(deviceDpi) / screenDpi;
    return QSizeF(drawing.width() * factor, drawing.height() * factor);
}

void paintPage(QPainter& painter, const QImage& drawing, int deviceDpi)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(QPointF(0, 0), printedSize(drawing.size(), deviceDpi)), drawing);
    painter.restore();
}

QImage renderPage(const QImage& drawing, int deviceDpi)
{
    const QSizeF size = printedSize(drawing.size(), deviceDpi);
    // Rounded up so a part pixel at the edge has room: 4512.5 needs 4513.
    QImage page(QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))),
                QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    page.fill(Qt::white);
    QPainter painter(&page);
    paintPage(painter, drawing, deviceDpi);
    return page;
}

}  // namespace pagerender
