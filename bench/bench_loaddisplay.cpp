// BM_DisplayPass/<magnification>: the display pass on Picture1 and the print page.
#include "image/starfield.h"
#include "scratchwindow.h"

#include <benchmark/benchmark.h>

#include <random>

// The pass over `image` with boosts set: the level rule then costs a sine, a cosine and a
// power for each distinct value.
static void displayPassOver(benchmark::State& state, const crescent::ImageGrid& image)
{
    ScratchWindow bench;
    crescent::WindowState& s = bench.window().state();
    s.imgdata = image;
    s.range.boosts = {0.3, -0.2, 0.4};
    s.zoom.zoomfac = static_cast<float>(state.range(0));
    s.zoom.zoomx = 187;
    s.zoom.zoomy = 121;
    for (auto _ : state)
        bench.window().display().displayPass();
}

// A CCD star field, as the samples: sky noise and stars, a few thousand distinct values.
static void BM_DisplayPass(benchmark::State& state)
{
    displayPassOver(state, crescent::starField(1));
}
BENCHMARK(BM_DisplayPass)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The worst case for the level cache: uniform noise over all 16 bits, nearly every value distinct.
static void BM_DisplayPassNoise(benchmark::State& state)
{
    std::mt19937 random(2);
    std::uniform_int_distribution<int> value(0, 65535);
    crescent::ImageGrid noise;
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x)
            noise.at(x, y) = value(random);
    displayPassOver(state, noise);
}
BENCHMARK(BM_DisplayPassNoise)->Arg(1)->Unit(benchmark::kMicrosecond);
