/*
 * Computes reference levels and builds each 1001-entry colour table by stepping through levels 0
 * to 1000. The greys use integer arithmetic, while the rainbow blends in doubles and rounds
 * through component().
 */
#include "expectedcolours.h"

#include <algorithm>
#include <cmath>

namespace expected {
namespace {

// The cap matters at rainbow level 1000, where green is 255 * 167 / 166, about 256.5.
int component(double value) { return std::min(255, static_cast<int>(std::nearbyint(value))); }

}  // namespace

int level(double value)
{
    const double l = std::nearbyint(1.0 * (1000.0 / 65535.0) * value);
    return static_cast<int>(std::clamp(l, 0.0, 1000.0));
}

Table positiveGrey()
{
    Table table;
    for (int i = 0; i <= 1000; ++i) {
        const int g = 255 * i / 1000;
        table[i] = qRgb(g, g, g);
    }
    return table;
}

Table negativeGrey()
{
    Table table;
    for (int i = 0; i <= 1000; ++i) {
        // Truncating before subtracting makes level 500 give 255 - 127 = 128, while positiveGrey
        // gives 127 there.
        const int g = 255 - 255 * i / 1000;
        table[i] = qRgb(g, g, g);
    }
    return table;
}

Table rainbow()
{
    Table table;
    for (int i = 0; i <= 1000; ++i) {
        double r = 0, g = 0, b = 0;
        if (i <= 166) {
            r = 255 * (i / 166.0);
        } else if (i <= 333) {
            r = 255;
            g = 255.0 * (i - 167) / 166;
        } else if (i <= 500) {
            r = 255.0 * (500 - i) / 166;
            g = 255;
        } else if (i <= 666) {
            g = 255.0 * (667 - i) / 166;
            b = 255.0 * (i - 500) / 166;
        } else if (i <= 833) {
            r = 255.0 * (i - 667) / 166;
            b = 255;
        } else {
            r = 255;
            g = 255.0 * (i - 833) / 166;
            b = 255;
        }
        table[i] = qRgb(component(r), component(g), component(b));
    }
    return table;
}

}  // namespace expected
