// The floors the display and filter passes are measured against, on the window's own
// Picture1 and print page as a magnification-1 pass leaves them.
// BM_FloorFill: one colour into every pixel of both surfaces' images.
// BM_FloorLookup: both cleared, then every cell of the star field through a ready level
// table and the palette into its pixel on both surfaces.
// BM_FloorRuleNoise: the level rule once for each distinct value of the noise image, in the
// order a pass meets them.
#include "benchimages.h"
#include "display/plotpix.h"
#include "scratchwindow.h"
#include "print/printpage.h"
#include "ui/picturesurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace crescent;

namespace {

// A window after one magnification-1 pass over the star field, with its boosts set.
class FloorBench : public ScratchWindow {
public:
    FloorBench()
    {
        state().imgdata = benchImage(starField(1));
        state().range.boosts = benchBoosts;
        window().display().displayPass();
    }
    PictureSurface& picture() { return *ui().Picture1; }
    PictureSurface& print() { return window().printPage().surface(); }
};

}  // namespace

static void BM_FloorFill(benchmark::State& state)
{
    FloorBench bench;
    for (auto _ : state) {
        bench.picture().cls();
        bench.print().cls();
        benchmark::DoNotOptimize(bench.picture().scanLine(0));
        benchmark::DoNotOptimize(bench.print().scanLine(0));
    }
}
BENCHMARK(BM_FloorFill)->Unit(benchmark::kMicrosecond);

static void BM_FloorLookup(benchmark::State& state)
{
    FloorBench bench;
    const ImageGrid& image = bench.state().imgdata;
    if (!withinScale(image)) {
        state.SkipWithError("the floor needs an image within 0..65535");
        return;
    }
    const ReadyLookups ready = readyLookups(bench.state().range, bench.state().colortab);
    const std::vector<std::int16_t>& levels = ready.levels;
    const std::array<QRgb, levelCount>& palette = ready.palette;
    PictureSurface& picture = bench.picture();
    PictureSurface& print = bench.print();
    std::array<int, gridWidth> pictureColumns, printColumns;
    std::array<int, gridHeight> pictureRows, printRows;
    for (int x = 0; x < gridWidth; ++x) {
        pictureColumns[static_cast<std::size_t>(x)] = picture.pixelColumn(x);
        printColumns[static_cast<std::size_t>(x)] = print.pixelColumn(x);
    }
    for (int y = 0; y < gridHeight; ++y) {
        pictureRows[static_cast<std::size_t>(y)] = picture.pixelRow(y);
        printRows[static_cast<std::size_t>(y)] = print.pixelRow(y);
    }
    for (auto _ : state) {
        picture.cls();
        print.cls();
        for (int y = 0; y < gridHeight; ++y) {
            const double* cells = image.row(y);
            QRgb* pictureRow = picture.scanLine(pictureRows[static_cast<std::size_t>(y)]);
            const int printRowIndex = printRows[static_cast<std::size_t>(y)];
            QRgb* printRow = printRowIndex >= 0 ? print.scanLine(printRowIndex) : nullptr;
            for (int x = 0; x < gridWidth; ++x) {
                const auto level = levels[static_cast<std::size_t>(cells[x])];
                const QRgb colour = palette[static_cast<std::size_t>(level)];
                pictureRow[pictureColumns[static_cast<std::size_t>(x)]] = colour;
                if (printRow && printColumns[static_cast<std::size_t>(x)] >= 0)
                    printRow[printColumns[static_cast<std::size_t>(x)]] = colour;
            }
        }
        benchmark::DoNotOptimize(picture.scanLine(0));
        benchmark::DoNotOptimize(print.scanLine(0));
    }
}
BENCHMARK(BM_FloorLookup)->Unit(benchmark::kMicrosecond);

static void BM_FloorRuleNoise(benchmark::State& state)
{
    // In the order the pass meets them: the rule's library calls run faster on sorted input.
    const ImageGrid noise = noiseImage();
    std::vector<double> distinct;
    std::vector<bool> met(static_cast<std::size_t>(maxval) + 1);
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x)
            if (const auto v = static_cast<std::size_t>(noise.at(x, y)); !met[v]) {
                met[v] = true;
                distinct.push_back(noise.at(x, y));
            }
    const DisplayRange range{0, maxval, benchBoosts};
    state.counters["values"] = static_cast<double>(distinct.size());
    for (auto _ : state)
        for (double v : distinct)
            benchmark::DoNotOptimize(valueToLevel(v, range.darkval, range.brightval, range.boosts).level);
}
BENCHMARK(BM_FloorRuleNoise)->Unit(benchmark::kMicrosecond);
