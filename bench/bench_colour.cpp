// BM_ColourTable/<scheme>: one scheme's table build. BM_Colorbar: the colour bar repainted
// from the table, as the range bars do it. BM_Boostcurve: the curve redrawn, as the boosts do.
#include "display/colourschemes.h"
#include "scratchwindow.h"

#include <benchmark/benchmark.h>


using namespace crescent;

namespace {

template <typename Build>
void tableBenchmark(benchmark::State& state, Build build)
{
    for (auto _ : state) {
        ColourTable table = build();
        benchmark::DoNotOptimize(table.data());
    }
}

}  // namespace

static void BM_ColourTable_Random(benchmark::State& state)
{
    std::mt19937 generator;
    tableBenchmark(state, [&generator] { return randomColours(generator); });
}

BENCHMARK_CAPTURE(tableBenchmark, Whiteonblack, positiveGrey)->Name("BM_ColourTable/Whiteonblack");
BENCHMARK_CAPTURE(tableBenchmark, BlackonWhite, negativeGrey)->Name("BM_ColourTable/BlackonWhite");
BENCHMARK_CAPTURE(tableBenchmark, Contour, [] { return contourBands(contourStep("10")); })->Name("BM_ColourTable/Contour");
BENCHMARK(BM_ColourTable_Random)->Name("BM_ColourTable/Falserandom");
BENCHMARK_CAPTURE(tableBenchmark, Falserainbow, rainbow)->Name("BM_ColourTable/Falserainbow");
BENCHMARK_CAPTURE(tableBenchmark, FalseTricolor, tricolour)->Name("BM_ColourTable/FalseTricolor");

static void BM_Colorbar(benchmark::State& state)
{
    ScratchWindow window;
    window.window().schemes().onFalserainbowClick();
    for (auto _ : state)
        window.window().schemes().Paintcolorbar();
}
BENCHMARK(BM_Colorbar);

static void BM_Boostcurve(benchmark::State& state)
{
    ScratchWindow window;
    window.window().state().range.boosts = {0.5, -0.3, 1};
    for (auto _ : state)
        window.window().range().Boostcurve();
}
BENCHMARK(BM_Boostcurve);
