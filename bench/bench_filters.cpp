// BM_Filter/<kernel>: one Use Filter command, the whole filter pass with its drawing.
// BM_MakePerm, BM_CancelFilt: the two commands that end a preview.
#include "app/mainwindow.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A main window started in a scratch directory (it writes zlevel.ccd there), holding a
// textured image that has been displayed once.
class FilterBench {
public:
    FilterBench()
    {
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        window_ = std::make_unique<MainWindow>();
        auto& imgdata = window_->state().imgdata;
        for (int y = 0; y <= crescent::lastRow; ++y)
            for (int x = 0; x <= crescent::lastColumn; ++x)
                imgdata.at(x, y) = (x * 97 + y * 211) % 65536;
        window_->displayPass();
    }
    ~FilterBench()
    {
        window_.reset();
        QDir::setCurrent(previous_);
    }
    MainWindow& window() { return *window_; }

private:
    QTemporaryDir dir_;
    QString previous_;
    std::unique_ptr<MainWindow> window_;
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
