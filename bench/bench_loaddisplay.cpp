// BM_DisplayPass/<magnification>: the display pass on Picture1 and the print page;
// BM_DisplayPassAfterChange and BM_DisplayPassNoise: the pass right after a settings change,
// on the star field and on noise. The star field's passes draw the image CRESCENT_BENCH_FILE
// names instead, when it is set. BM_DisplayPassWhole and BM_DisplayPassFractional always
// draw the star field, as counts and with a fraction of a count added to each, so the cost
// of fractional values shows in one run, beside a named image too.
#include "benchimages.h"
#include "scratchwindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

// The pass over `image` at magnification state.range(0) around the image's middle. With
// `changeFirst` the dark boost moves before every pass, so nothing kept from the last one helps.
static void displayPassOver(benchmark::State& state, const crescent::ImageGrid& image, bool changeFirst)
{
    ScratchWindow bench;
    crescent::WindowState& s = bench.window().state();
    s.imgdata = image;
    s.range.boosts = benchBoosts;
    s.zoom.zoomfac = static_cast<float>(state.range(0));
    s.zoom.zoomx = crescent::gridWidth / 2;
    s.zoom.zoomy = crescent::gridHeight / 2;
    bool moved = false;
    for (auto _ : state) {
        if (changeFirst) {
            moved = !moved;
            s.range.boosts.darkexp = benchBoosts.darkexp + (moved ? 0.01 : 0);
        }
        bench.window().display().displayPass();
    }
}

// A CCD star field, as the samples: sky noise and stars, a few thousand distinct values.
static void BM_DisplayPass(benchmark::State& state)
{
    displayPassOver(state, benchImage(crescent::starField(1)), false);
}
BENCHMARK(BM_DisplayPass)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

static void BM_DisplayPassAfterChange(benchmark::State& state)
{
    displayPassOver(state, benchImage(crescent::starField(1)), true);
}
BENCHMARK(BM_DisplayPassAfterChange)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_DisplayPassWhole(benchmark::State& state)
{
    displayPassOver(state, crescent::starField(1), false);
}
BENCHMARK(BM_DisplayPassWhole)->Arg(1)->Unit(benchmark::kMicrosecond);

// As decimal images hold the star field: nearly every value distinct.
static void BM_DisplayPassFractional(benchmark::State& state)
{
    crescent::ImageGrid field = crescent::starField(1);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x)
            field.at(x, y) = std::min(field.at(x, y) + fraction(random), crescent::maxval);
    displayPassOver(state, field, false);
}
BENCHMARK(BM_DisplayPassFractional)->Arg(1)->Unit(benchmark::kMicrosecond);

// Nearly every value distinct, each pass the first after a change.
static void BM_DisplayPassNoise(benchmark::State& state)
{
    displayPassOver(state, noiseImage(), true);
}
BENCHMARK(BM_DisplayPassNoise)->Arg(1)->Unit(benchmark::kMicrosecond);
