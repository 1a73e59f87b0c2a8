/*
 * Computes a star field from a seed and turns a grid into text. starField first draws the stars,
 * then goes through the cells row by row, adding star light and noise to a sloping sky; both steps
 * take their numbers from one generator, so an added draw changes what follows it.
 */
#include "samples/starfield.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace crescent {
namespace {

// Own uniform and normal deviates from the raw engine, so every platform makes the same
// field (the standard distributions may differ between libraries).
class Deviates {
public:
    explicit Deviates(std::uint32_t seed) : engine_(seed) {}
    // The added half keeps the result strictly between 0 and 1, so normal() does not take the
    // logarithm of zero.
    double uniform() { return (engine_() + 0.5) / 4294967296.0; }
    double normal()
    {
        const double radius = std::sqrt(-2 * std::log(uniform()));
        return radius * std::cos(2 * 3.141592653589793 * uniform());
    }

private:
    std::mt19937 engine_;
};

struct Star {
    double x, y, peak, sigma;
};

}  // namespace

ImageGrid starField(std::uint32_t seed)
{
    constexpr double bias = 480;
    constexpr double readNoise = 9;
    constexpr int starCount = 48;
    Deviates random(seed);

    Star stars[starCount];
    for (Star& star : stars) {
        star.x = random.uniform() * gridWidth;
        star.y = random.uniform() * gridHeight;
        star.peak = 250 * std::pow(300.0, random.uniform());  // 250 .. 75000 above the sky: a few saturate
        star.sigma = 0.8 + 1.6 * random.uniform();
    }

    ImageGrid grid;
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x) {
            double signal = 900 + 1.2 * x + 0.6 * y;  // sky with a gradient
            for (const Star& star : stars) {
                const double dx = x - star.x, dy = y - star.y;
                const double d2 = dx * dx + dy * dy;
                // Beyond 10 sigma a star adds less than its peak times exp(-50), far below one
                // count, so the costly exponential is skipped.
                if (d2 < 100 * star.sigma * star.sigma)
                    signal += star.peak * std::exp(-d2 / (2 * star.sigma * star.sigma));
            }
            const double noisy = bias + signal + std::sqrt(signal) * random.normal() + readNoise * random.normal();
            grid.at(x, y) = std::clamp(std::round(noisy), 0.0, 65535.0);
        }
    return grid;
}

std::string imageFileText(const ImageGrid& grid)
{
    std::string text;
    for (int y = 0; y < gridHeight; ++y) {
        for (int x = 0; x < gridWidth; ++x) {
            text += std::to_string(static_cast<long long>(grid.at(x, y)));
            // Tabs stand between values, not after the last one in a row.
            text += x < lastColumn ? "\t" : "\r\n";
        }
    }
    return text;
}

}  // namespace crescent
