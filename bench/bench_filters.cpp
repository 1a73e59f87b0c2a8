// For every filter of the registry, on the same image:
// BM_Filter/<kernel>: one Use Filter command, the whole filter pass with its drawing.
// BM_FilterKernel/<kernel>: the pass's kernel alone over every interior row.
// BM_FloorKernel/<kernel>: the floor under that kernel, its arithmetic over the interior
// cells as a plain loop the compiler vectorises: the row's terms in their order, rounded
// halves to even, nothing drawn.
// BM_FloorPlot: the floor under plotpix's drawing, the interior cells of a filter output
// through a ready level table and the palette into their pixels of Picture1, nothing else.
// A pass is measured against BM_FloorKernel/<kernel> + BM_FloorPlot.
// BM_MakePerm, BM_CancelFilt: the two commands that end a preview, of the registry's first filter.
#include "benchimages.h"
#include "display/plotpix.h"
#include "filters/filterhandlers.h"
#include "scratchwindow.h"
#include "ui/picturesurface.h"

#include <QCheckBox>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace crescent;

namespace {

// A textured image over the whole 16 bits, unless CRESCENT_BENCH_FILE names one.
ImageGrid filterImage()
{
    auto texture = std::make_unique<ImageGrid>();
    for (int y = 0; y <= lastRow; ++y)
        for (int x = 0; x <= lastColumn; ++x)
            texture->at(x, y) = (x * 97 + y * 211) % 65536;
    return benchImage(*texture);
}

// A scratch main window holding the image, displayed once.
class FilterBench : public ScratchWindow {
public:
    FilterBench()
    {
        state().imgdata = filterImage();
        window().display().displayPass();
    }

    // Ticks the filter's box, as a user chooses it.
    void choose(const Filter& filter)
    {
        window().findChild<QCheckBox*>(QString::fromUtf8(filter.control.data(), static_cast<qsizetype>(filter.control.size())))
            ->setChecked(true);
    }
};

void BM_Filter(benchmark::State& state, const Filter& filter)
{
    FilterBench bench;
    bench.choose(filter);
    for (auto _ : state)
        bench.window().filters().onUseFilterClick();
}

void BM_FilterKernel(benchmark::State& state, const Filter& filter)
{
    FilterBench bench;
    FilterGrid& filtdata = bench.state().filtdata;
    for (auto _ : state) {
        for (int ypos = firstFilterRow; ypos <= lastFilterRow; ++ypos)
            filterRow(filter.mode, bench.state().imgdata, filtdata, ypos);
        benchmark::DoNotOptimize(filtdata.row(0));
        benchmark::ClobberMemory();
    }
}

template <CellFormula cell>
void BM_FloorKernel(benchmark::State& state)
{
    const auto imgdata = std::make_unique<ImageGrid>(filterImage());
    // Within the display scale every sum converts to int32 without saturating.
    if (!withinScale(*imgdata)) {
        state.SkipWithError("the floor needs an image within 0..65535");
        return;
    }
    auto filtdata = std::make_unique<FilterGrid>();
    constexpr double roundingShift = 0x1p52;
    for (auto _ : state) {
        for (int y = firstFilterRow; y <= lastFilterRow; ++y) {
            const double* above = imgdata->row(y - 1);
            const double* here = imgdata->row(y);
            const double* below = imgdata->row(y + 1);
            std::int32_t* out = filtdata->row(y);
            for (int x = firstFilterColumn; x <= lastFilterColumn; ++x) {
                const double sum = cell(above, here, below, x);
                const double shift = std::copysign(roundingShift, sum);
                out[x] = static_cast<std::int32_t>((sum + shift) - shift);
            }
        }
        benchmark::DoNotOptimize(filtdata->row(0));
        benchmark::ClobberMemory();
    }
}

void BM_FloorPlot(benchmark::State& state)
{
    FilterBench bench;
    const ImageGrid& imgdata = bench.state().imgdata;
    const Filter& filter = filterRegistry.front();  // whichever: its cells only feed the drawing
    auto cells = std::make_unique<FilterGrid>();
    for (int y = firstFilterRow; y <= lastFilterRow; ++y)
        for (int x = firstFilterColumn; x <= lastFilterColumn; ++x)
            cells->at(x, y) = std::clamp(filterCell(filter, imgdata, x, y), 0, static_cast<std::int32_t>(maxval));
    const ReadyLookups ready = readyLookups(bench.state().range, bench.state().colortab);
    const std::vector<std::int16_t>& levels = ready.levels;
    const std::array<QRgb, levelCount>& palette = ready.palette;
    PictureSurface& picture = *bench.ui().Picture1;
    std::array<int, gridWidth> pixelColumns;
    for (int x = 0; x < gridWidth; ++x)
        pixelColumns[static_cast<std::size_t>(x)] = picture.pixelColumn(x);
    std::array<QRgb*, gridHeight> pixelRows;
    for (int y = 0; y < gridHeight; ++y)
        pixelRows[static_cast<std::size_t>(y)] = picture.scanLine(picture.pixelRow(y));
    for (auto _ : state) {
        for (int y = firstFilterRow; y <= lastFilterRow; ++y) {
            const std::int32_t* row = cells->row(y);
            QRgb* pixels = pixelRows[static_cast<std::size_t>(y)];
            for (int x = firstFilterColumn; x <= lastFilterColumn; ++x)
                pixels[pixelColumns[static_cast<std::size_t>(x)]] =
                    palette[static_cast<std::size_t>(levels[static_cast<std::size_t>(row[x])])];
        }
        benchmark::DoNotOptimize(picture.scanLine(0));
        benchmark::ClobberMemory();
    }
}

void BM_MakePerm(benchmark::State& state)
{
    FilterBench bench;
    bench.choose(filterRegistry.front());
    bench.window().filters().onUseFilterClick();
    for (auto _ : state)
        bench.window().filters().onMakePermClick();
}

void BM_CancelFilt(benchmark::State& state)
{
    FilterBench bench;
    bench.choose(filterRegistry.front());
    bench.window().filters().onUseFilterClick();
    for (auto _ : state)
        bench.window().filters().onCancelFiltClick();
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

template <std::size_t row>
void registerFilter()
{
    constexpr const Filter& filter = filterRegistry[row];
    const std::string kernel = lowerCase(filter.control);
    benchmark::RegisterBenchmark(("BM_FloorKernel/" + kernel).c_str(), BM_FloorKernel<unrolledCell<row>>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_FilterKernel/" + kernel).c_str(), BM_FilterKernel, filter)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_Filter/" + kernel).c_str(), BM_Filter, filter)->Unit(benchmark::kMicrosecond);
}

template <std::size_t... rows>
bool registerFilters(std::index_sequence<rows...>)
{
    (registerFilter<rows>(), ...);
    benchmark::RegisterBenchmark("BM_FloorPlot", BM_FloorPlot)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_MakePerm", BM_MakePerm)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CancelFilt", BM_CancelFilt)->Unit(benchmark::kMicrosecond);
    return true;
}

const bool registered = registerFilters(std::make_index_sequence<filterRegistry.size()>{});

}  // namespace
