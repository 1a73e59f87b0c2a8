// BM_AutoRange/<image>, BM_Zscale/<image>: the percentile and the zscale range's rules on a
// whole grid, the star field and the noise image. BM_AutoRangeKey: Ctrl+R's work as the window does it, bars, colour bar and the
// display pass that follows.
#include "benchimages.h"
#include "range/autorange.h"
#include "range/zscale.h"
#include "scratchwindow.h"

#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

using RangeRule = std::optional<crescent::RangeEnds> (*)(const crescent::ImageGrid&, const crescent::ImageExtent&);

void BM_RangeRule(benchmark::State& state, RangeRule rangeRule, const crescent::ImageGrid& image)
{
    const crescent::ImageExtent whole{crescent::gridWidth, crescent::gridHeight};
    for (auto _ : state)
        benchmark::DoNotOptimize(rangeRule(image, whole));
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

BENCHMARK_CAPTURE(BM_RangeRule, AutoRange_starfield, crescent::autoRange, crescent::starField(1))->Name("BM_AutoRange/starfield");
BENCHMARK_CAPTURE(BM_RangeRule, AutoRange_noise, crescent::autoRange, noiseImage())->Name("BM_AutoRange/noise");
BENCHMARK_CAPTURE(BM_RangeRule, Zscale_starfield, crescent::zscaleRange, crescent::starField(1))->Name("BM_Zscale/starfield");
BENCHMARK_CAPTURE(BM_RangeRule, Zscale_noise, crescent::zscaleRange, noiseImage())->Name("BM_Zscale/noise");
BENCHMARK(BM_AutoRangeKey);
