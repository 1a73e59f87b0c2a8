// BM_ColourTable/<scheme>: one scheme's table build, for every registered scheme.
// BM_Colorbar: the colour bar repainted from the table, as the range bars do it.
// BM_Boostcurve: the curve redrawn, as the boosts do.
#include "display/colourschemes.h"
#include "scratchwindow.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace crescent;

namespace {

void tableBenchmark(benchmark::State& state, const ColourScheme& scheme)
{
    std::mt19937 generator;
    SchemeInputs inputs{generator, "10"};
    for (auto _ : state) {
        ColourTable table = scheme.fill(inputs);
        benchmark::DoNotOptimize(table.data());
    }
}

const bool tableBenchmarksRegistered = [] {
    for (const ColourScheme& scheme : colourSchemes())
        benchmark::RegisterBenchmark((std::string("BM_ColourTable/") + scheme.control).c_str(), tableBenchmark, scheme);
    return true;
}();

}  // namespace

static void BM_Colorbar(benchmark::State& state)
{
    ScratchWindow window;
    window.window().state().colortab = rainbow();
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
