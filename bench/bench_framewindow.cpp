// The frame window's pyramid of block means, built from a held 16-bit frame, beside its
// floor: one pass that sums every pixel of the same frame.
#include "fits/framepyramid.h"

#include <benchmark/benchmark.h>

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
