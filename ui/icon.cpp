#include "ui/icon.h"

#include <QPixmap>

#include <cmath>

namespace {

// The classic 16-colour palette; the icon uses black, grey, yellow and white of it.
const QList<QRgb> sixteenColours = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
constexpr uint black = 0, background = 7, grey = 8, yellow = 11, white = 15;
constexpr int designSize = 32;

double distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// The colour at a point of the drawing, in the 32-pixel design's units.
uint colourAt(double px, double py)
{
    const double cx = 14.5, cy = 14.5, radius = 13.5;
    const double fromCentre = distance(px, py, cx, cy);
    if (fromCentre <= radius) {
        // The lit part is the disc less a disc moved to the left: a crescent on the right.
        const bool lit = distance(px, py, cx - 6, cy) > radius;
        if (!lit)
            return black;
        return fromCentre > radius - 2.5 ? white : yellow;
    }
    if (distance(px, py, cx + 2.5, cy + 2.5) <= radius)
        return grey;  // shadow at the lower right
    return background;
}

}  // namespace

QImage crescentIconImage()
{
    QImage image(designSize, designSize, QImage::Format_Indexed8);
    image.setColorTable(sixteenColours);
    image.setColor(background, qRgba(192, 192, 192, 0));  // light grey serves as the transparent background
    for (int y = 0; y < designSize; ++y)
        for (int x = 0; x < designSize; ++x)
            image.setPixel(x, y, colourAt(x + 0.5, y + 0.5));
    return image;
}

QIcon crescentIcon()
{
    return QIcon(QPixmap::fromImage(crescentIconImage()));
}

QImage crescentIconImage(int size)
{
    if (size == designSize)
        return crescentIconImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Each pixel is the mean of a grid of samples of the shapes, so edges blend at any size.
    constexpr int samples = 4;
    const double unit = static_cast<double>(designSize) / size / samples;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            int red = 0, green = 0, blue = 0, alpha = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const uint index = colourAt((x * samples + sx + 0.5) * unit, (y * samples + sy + 0.5) * unit);
                    if (index == background)
                        continue;
                    const QRgb c = sixteenColours[index];
                    red += qRed(c), green += qGreen(c), blue += qBlue(c), alpha += 255;
                }
            constexpr int n = samples * samples;
            line[x] = qRgba((red + n / 2) / n, (green + n / 2) / n, (blue + n / 2) / n, (alpha + n / 2) / n);
        }
    }
    return image;
}
