// The frame window on a held 16-bit 8192 x 8192 frame. BM_FramePyramid builds its pyramid
// of block means, beside BM_FloorFrameSum: one pass that sums every pixel. BM_FrameWindowDraw
// paints a 1000 x 800 view of it fitted, at one and at eight screen pixels a frame pixel,
// once its colours are known, beside BM_FloorViewLookup: one table look-up per shown pixel
// into a QImage of the same size.
#include "fits/framepyramid.h"
#include "framewindow/framepainter.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <numeric>

namespace {

// A held 16-bit frame's stored values: a smooth sky with some structure, every value used.
std::unique_ptr<std::int16_t[]> heldFrame(long long side)
{
    auto stored = std::make_unique_for_overwrite<std::int16_t[]>(std::size_t(side * side));
    for (long long y = 0; y < side; ++y)
        for (long long x = 0; x < side; ++x)
            stored[std::size_t(y * side + x)] = static_cast<std::int16_t>((x * 31 + y * 17 + (x * y) % 97) % 65536 - 32768);
    return stored;
}

}  // namespace

static void BM_FramePyramid(benchmark::State& state)
{
    const long long side = state.range(0);
    const auto stored = heldFrame(side);
    std::size_t bytes = 0;
    for (auto _ : state) {
        crescent::fits::FramePyramid pyramid(side, side, false, 32768);
        pyramid.addRows(stored.get(), side);
        bytes = pyramid.bytes();
        benchmark::DoNotOptimize(pyramid.mean(0, 0, 0));
    }
    state.counters["pyramid_of_frame"] = double(bytes) / double(side * side * 2);
}
BENCHMARK(BM_FramePyramid)->Arg(8192)->Unit(benchmark::kMillisecond);

static void BM_FloorFrameSum(benchmark::State& state)
{
    const long long side = state.range(0);
    const auto stored = heldFrame(side);
    for (auto _ : state) {
        std::int64_t sum = 0;
        const std::int16_t* pixel = stored.get();
        for (long long i = 0; i < side * side; ++i)
            sum += pixel[i];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FloorFrameSum)->Arg(8192)->Unit(benchmark::kMillisecond);

namespace {

constexpr long long drawnSide = 8192;
constexpr int viewWidth = 1000;
constexpr int viewHeight = 800;

struct DrawnFrame {
    std::unique_ptr<std::int16_t[]> stored = heldFrame(drawnSide);
    crescent::fits::FramePyramid pyramid{drawnSide, drawnSide, false, 32768};
    crescent::FramePainter painter;
    QImage image{viewWidth, viewHeight, QImage::Format_ARGB32};

    DrawnFrame()
    {
        pyramid.addRows(stored.get(), drawnSide);
        crescent::ColourTable table{};
        for (int level = 0; level < crescent::levelCount; ++level)
            table[std::size_t(level)] = crescent::rgb(level % 256, level / 4, 255 - level / 4);
        painter.setColours(table, crescent::DisplayRange{}, crescent::ValueUnits{});
        painter.setPyramid(&pyramid);
        crescent::FramePixels pixels;
        pixels.shorts = stored.get();
        pixels.offset = 32768;
        pixels.columns = pixels.rows = drawnSide;
        painter.setPixels(pixels);
    }
    void paint(const crescent::FrameViewport& view)
    {
        painter.paint(view, 1, reinterpret_cast<std::uint32_t*>(image.bits()), viewWidth, viewHeight,
                      int(image.bytesPerLine() / 4));
    }
};

void drawAt(benchmark::State& state, double scale)
{
    DrawnFrame frame;
    crescent::FrameViewport view(drawnSide, drawnSide, viewWidth, viewHeight);
    if (scale > 0)
        view.zoomAt(scale / view.scale(), viewWidth / 2.0, viewHeight / 2.0);
    frame.paint(view);  // every colour of the view known
    for (auto _ : state) {
        frame.paint(view);
        benchmark::DoNotOptimize(frame.image.bits());
    }
}

}  // namespace

static void BM_FrameWindowDraw(benchmark::State& state, double scale) { drawAt(state, scale); }
BENCHMARK_CAPTURE(BM_FrameWindowDraw, fit, 0.0)->Name("BM_FrameWindowDraw/fit")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWindowDraw, 1to1, 1.0)->Name("BM_FrameWindowDraw/1to1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWindowDraw, 8to1, 8.0)->Name("BM_FrameWindowDraw/8to1")->Unit(benchmark::kMicrosecond);

static void BM_FloorViewLookup(benchmark::State& state)
{
    // One look-up per shown pixel, through an index as varied as a frame's values.
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32);
    std::vector<std::uint32_t> table(65536);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = 0xff000000u | std::uint32_t(i * 2654435761u >> 8);
    std::vector<std::uint16_t> index(std::size_t(viewWidth) * viewHeight);
    for (std::size_t i = 0; i < index.size(); ++i)
        index[i] = static_cast<std::uint16_t>(i * 40503u);
    for (auto _ : state) {
        for (int y = 0; y < viewHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            const std::uint16_t* at = index.data() + std::size_t(y) * viewWidth;
            for (int x = 0; x < viewWidth; ++x)
                row[x] = table[at[x]];
        }
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_FloorViewLookup)->Unit(benchmark::kMicrosecond);
