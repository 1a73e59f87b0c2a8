// BM_MouseMove: one pointer movement inside the grid: the readout boxes, the curve
// repainted and the value marked on it.
#include "scratchwindow.h"
#include "ui/picturesurface.h"

#include <benchmark/benchmark.h>

static void BM_MouseMove(benchmark::State& state)
{
    ScratchWindow scratch;
    MainWindow& form1 = scratch.window();
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x)
            form1.state().imgdata.at(x, y) = 170.0 * x + y;
    PictureSurface* picture1 = form1.controls().Picture1;
    double x = 0;
    for (auto _ : state) {
        emit picture1->mouseMoved(Qt::NoButton, Qt::NoModifier, x, 120.25);
        x = x < crescent::lastColumn ? x + 1.5 : 0;
    }
    benchmark::DoNotOptimize(form1.controls().Picture3->image().constBits());
}
BENCHMARK(BM_MouseMove);
