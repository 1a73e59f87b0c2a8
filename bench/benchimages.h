#pragma once
// What the display and filter benchmarks and their floors share: the boosts they draw with,
// the noise image, whose values nearly all differ, and the image file CRESCENT_BENCH_FILE
// names, so the figures can be had on real images.

#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "display/plotpix.h"
#include "image/imageloader.h"
#include "samples/starfield.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

// Boosts set, so the level rule costs a sine, a cosine and a power for each distinct value.
inline constexpr crescent::Boosts benchBoosts{0.3, -0.2, 0.4};

// Uniform noise over all 16 bits: the worst case for the level cache.
inline crescent::ImageGrid noiseImage()
{
    std::mt19937 random(2);
    std::uniform_int_distribution<int> value(0, 65535);
    crescent::ImageGrid noise;
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x)
            noise.at(x, y) = value(random);
    return noise;
}

// The image an image benchmark draws: the file CRESCENT_BENCH_FILE names, read into an
// empty grid as a load reads it, or else `generated`.
inline crescent::ImageGrid benchImage(const crescent::ImageGrid& generated)
{
    const QString name = qEnvironmentVariable("CRESCENT_BENCH_FILE");
    if (name.isEmpty())
        return generated;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("CRESCENT_BENCH_FILE: cannot read %s", qPrintable(name));
    const QByteArray bytes = file.readAll();
    struct NoProgress : crescent::ImageLoader::Progress {
        void reached(std::int64_t, std::int64_t) override {}
    } progress;
    auto grid = std::make_unique<crescent::ImageGrid>();
    crescent::ImageLoader loader(*grid, progress);
    loader.read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return *grid;
}

// Whether every value is within the display scale 0..65535, as a floor that indexes a
// table by the value needs.
inline bool withinScale(const crescent::ImageGrid& image)
{
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x)
            if (!(image.at(x, y) >= 0 && image.at(x, y) <= crescent::maxval))
                return false;
    return true;
}

// What a floor looks up, ready before it starts: the level of every whole value 0..65535
// for the range, and each level's colour as a pixel.
struct ReadyLookups {
    std::vector<std::int16_t> levels;
    std::array<QRgb, crescent::levelCount> palette;
};

inline ReadyLookups readyLookups(const crescent::DisplayRange& range, const crescent::ColourTable& colortab)
{
    ReadyLookups ready;
    ready.levels.resize(static_cast<std::size_t>(crescent::maxval) + 1);
    for (std::size_t v = 0; v < ready.levels.size(); ++v)
        ready.levels[v] = static_cast<std::int16_t>(
            crescent::valueToLevel(static_cast<double>(v), range.darkval, range.brightval, range.boosts).level);
    std::transform(colortab.begin(), colortab.end(), ready.palette.begin(), crescent::toQRgb);
    return ready;
}
