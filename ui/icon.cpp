#include "ui/icon.h"

#include <QPixmap>

namespace {

// The classic 16-colour palette; the icon uses black, grey, yellow and white of it.
const QList<QRgb> sixteenColours = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
constexpr uint black = 0, grey = 8, yellow = 11, white = 15;

double distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

}  // namespace

QImage crescentIconImage()
{
    QImage image(32, 32, QImage::Format_Indexed8);
    image.setColorTable(sixteenColours);
    image.setColor(7, qRgba(192, 192, 192, 0));  // light grey serves as the transparent background
    const double cx = 14.5, cy = 14.5, radius = 13.5;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double fromCentre = distance(px, py, cx, cy);
            uint index = 7;
            if (fromCentre <= radius) {
                // The lit part is the disc less a disc moved to the left: a crescent on the right.
                const bool lit = distance(px, py, cx - 6, cy) > radius;
                if (!lit)
                    index = black;
                else
                    index = fromCentre > radius - 2.5 ? white : yellow;
            } else if (distance(px, py, cx + 2.5, cy + 2.5) <= radius) {
                index = grey;  // shadow at the lower right
            }
            image.setPixel(x, y, index);
        }
    }
    return image;
}

QIcon crescentIcon()
{
    return QIcon(QPixmap::fromImage(crescentIconImage()));
}
