// BM_AutoRange/<image>: the auto range's rule on a whole grid, the star field and the noise
// image. BM_AutoRangeKey: Ctrl+R's work as the window does it, bars, colour bar and the
// display pass that follows.
#include "benchimages.h"
#include "range/autorange.h"
#include "scratchwindow.h"

#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

void BM_AutoRange(benchmark::State& state, const crescent::ImageGrid& image)
{
    const crescent::ImageExtent whole{crescent::gridWidth, crescent::gridHeight};
    for (auto _ : state)
        benchmark::DoNotOptimize(crescent::autoRange(image, whole));
}

void BM_AutoRangeKey(benchmark::State& state)
{
    ScratchWindow scratch;
    MainWindow& form1 = scratch.window();
    form1.state().imgdata = crescent::starField(1);
    form1.state().extent = {crescent::gridWidth, crescent::gridHeight};
    for (auto _ : state) {
        form1.range().applyAutoRange();
        form1.controls().Darkest->setValue(0);  // the bars move again at the next press
        form1.controls().Brightest->setValue(1000);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_AutoRange, starfield, crescent::starField(1))->Name("BM_AutoRange/starfield");
BENCHMARK_CAPTURE(BM_AutoRange, noise, noiseImage())->Name("BM_AutoRange/noise");
BENCHMARK(BM_AutoRangeKey);
