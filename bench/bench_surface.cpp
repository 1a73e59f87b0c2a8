// BM_Floor: the floor a display pass is measured against: the same number of pixels
// written into the same two surfaces' images in one colour.
#include "ui/picturesurface.h"

#include <benchmark/benchmark.h>

static void BM_Floor(benchmark::State& state)
{
    PictureSurface picture1, print;
    picture1.setInsideSize(QSize(375, 247));
    print.setInsideSize(QSize(361, 192));
    print.setScale(0, 0, 375, 247);
    const QRgb colour = qRgb(10, 20, 30);
    for (auto _ : state) {
        for (int y = 0; y < 242; ++y)
            for (int x = 0; x < 375; ++x) {
                picture1.pset(x, y, colour);
                print.pset(x, y, colour);
            }
        benchmark::DoNotOptimize(picture1.image().constBits());
    }
}
BENCHMARK(BM_Floor);
