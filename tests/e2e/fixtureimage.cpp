/*
 * The constructor sums a sloping sky and Gaussian blobs into a row-major array of whole counts,
 * the same on each run. Checks read expected values from it through at(), while write() saves
 * those counts as the text the program loads.
 */
#include "fixtureimage.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace fixture {
namespace {

struct Blob {
    double x, y, sigmaX, sigmaY, peak;
};

constexpr Blob galaxy{crescent::gridWidth / 2, crescent::gridHeight / 2, 42, 24, 52000};
constexpr Blob stars[] = {
    {40, 30, 1.6, 1.6, 60000}, {300, 50, 2.2, 2.2, 45000}, {90, 200, 1.4, 1.4, 38000},
    {330, 190, 2.8, 2.8, 64000}, {150, 60, 1.2, 1.2, 30000}, {250, 160, 1.8, 1.8, 52000},
};

// One sigma from the centre along an axis leaves about 61% of the peak.
double light(const Blob& b, int x, int y)
{
    const double dx = (x - b.x) / b.sigmaX;
    const double dy = (y - b.y) / b.sigmaY;
    return b.peak * std::exp(-0.5 * (dx * dx + dy * dy));
}

}  // namespace

Image::Image() : values_(static_cast<std::size_t>(width) * height)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double v = 600 + 30 * x + 14 * y + light(galaxy, x, y);
            for (const Blob& star : stars)
                v += light(star, x, y);
            // Bright stars saturate: at (330, 190) sky 13160 plus peak 64000 is cut to 65535.
            values_[static_cast<std::size_t>(y) * width + x] = static_cast<int>(std::min(65535.0, std::floor(v)));
        }
    }
}

bool Image::write(const QString& path) const
{
    QByteArray text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x > 0)
                text += '\t';
            text += QByteArray::number(at(x, y));
        }
        text += "\r\n";
    }
    QFile file(path);
    // Without the Text flag, the CR LF pairs are written unchanged.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace fixture
