// BM_Filter/<kernel>: one Use Filter command, the whole filter pass with its drawing.
// BM_MakePerm, BM_CancelFilt: the two commands that end a preview.
#include "scratchwindow.h"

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
        window().displayPass();
    }
};

void BM_Filter(benchmark::State& state, int filtmode)
{
    FilterBench bench;
    bench.window().state().filtmode = filtmode;
    for (auto _ : state)
        bench.window().onUseFilterClick();
}

void BM_MakePerm(benchmark::State& state)
{
    FilterBench bench;
    bench.window().state().filtmode = 2;
    bench.window().onUseFilterClick();
    for (auto _ : state)
        bench.window().onMakePermClick();
}

void BM_CancelFilt(benchmark::State& state)
{
    FilterBench bench;
    bench.window().state().filtmode = 2;
    bench.window().onUseFilterClick();
    for (auto _ : state)
        bench.window().onCancelFiltClick();
}

}  // namespace

BENCHMARK_CAPTURE(BM_Filter, average, 1);
BENCHMARK_CAPTURE(BM_Filter, blur, 2);
BENCHMARK_CAPTURE(BM_Filter, crispen, 3);
BENCHMARK_CAPTURE(BM_Filter, sharpen, 4);
BENCHMARK(BM_MakePerm);
BENCHMARK(BM_CancelFilt);
