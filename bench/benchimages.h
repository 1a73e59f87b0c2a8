#pragma once
// What the display benchmarks and their floors share: the boosts they draw with and the
// noise image, whose values nearly all differ.

#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "image/starfield.h"

#include <random>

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
