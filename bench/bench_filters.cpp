// BM_Filter/<kernel>: one Use Filter command, the whole filter pass with its drawing.
// BM_MakePerm, BM_CancelFilt: the two commands that end a preview. BM_FilterKernel/<kernel>:
// the kernel's arithmetic alone over every interior row, reporting to nothing; a filter
// pass is measured against it plus BM_FloorLookup.
#include "filters/filterhandlers.h"
#include "scratchwindow.h"

#include <QCheckBox>

#include <benchmark/benchmark.h>

namespace {

// A scratch main window holding a textured image that has been displayed once.
class FilterBench : public ScratchWindow {
public:
    FilterBench()
    {
        auto& imgdata = state().imgdata;
        for (int y = 0; y <= crescent::lastRow; ++y)
            for (int x = 0; x <= crescent::lastColumn; ++x)
                imgdata.at(x, y) = (x * 97 + y * 211) % 65536;
        window().display().displayPass();
    }

    // Ticks the filter's box, as a user chooses it.
    void choose(QCheckBox* box) { box->setChecked(true); }
};

void BM_Filter(benchmark::State& state, QCheckBox* Form1Controls::*box)
{
    FilterBench bench;
    bench.choose(bench.ui().*box);
    for (auto _ : state)
        bench.window().filters().onUseFilterClick();
}

void BM_MakePerm(benchmark::State& state)
{
    FilterBench bench;
    bench.choose(bench.ui().Blur);
    bench.window().filters().onUseFilterClick();
    for (auto _ : state)
        bench.window().filters().onMakePermClick();
}

void BM_CancelFilt(benchmark::State& state)
{
    FilterBench bench;
    bench.choose(bench.ui().Blur);
    bench.window().filters().onUseFilterClick();
    for (auto _ : state)
        bench.window().filters().onCancelFiltClick();
}

void BM_FilterKernel(benchmark::State& state, crescent::FilterMode mode)
{
    FilterBench bench;
    crescent::FilterGrid& filtdata = bench.state().filtdata;
    for (auto _ : state) {
        for (int ypos = crescent::firstFilterRow; ypos <= crescent::lastFilterRow; ++ypos)
            crescent::filterRowOfMode(mode, bench.state().imgdata, filtdata, ypos, [](int, int) {});
        benchmark::DoNotOptimize(filtdata.row(0));
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_FilterKernel, average, crescent::FilterMode::Average);
BENCHMARK_CAPTURE(BM_FilterKernel, blur, crescent::FilterMode::Blur);
BENCHMARK_CAPTURE(BM_FilterKernel, crispen, crescent::FilterMode::Crispen);
BENCHMARK_CAPTURE(BM_FilterKernel, sharpen, crescent::FilterMode::Sharpen);
BENCHMARK_CAPTURE(BM_Filter, average, &Form1Controls::Average);
BENCHMARK_CAPTURE(BM_Filter, blur, &Form1Controls::Blur);
BENCHMARK_CAPTURE(BM_Filter, crispen, &Form1Controls::Crispen);
BENCHMARK_CAPTURE(BM_Filter, sharpen, &Form1Controls::Sharpen);
BENCHMARK(BM_MakePerm);
BENCHMARK(BM_CancelFilt);
