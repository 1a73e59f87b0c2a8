// BM_Load: the whole load of an image file; BM_DisplayPass/<magnification>: the display
// pass on Picture1 and the print page; BM_DisplayPassAfterChange and BM_DisplayPassNoise:
// the pass right after a settings change, on the star field and on noise.
#include "benchimages.h"
#include "scratchwindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

namespace {

// A full 375 x 242 image of 5-digit values, tab-separated, CR LF line ends.
QByteArray fullImageText()
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> value(10000, 65535);
    QByteArray text;
    for (int y = 0; y < crescent::gridHeight; ++y) {
        for (int x = 0; x < crescent::gridWidth; ++x) {
            text += QByteArray::number(value(random));
            text += x < crescent::lastColumn ? "\t" : "\r\n";
        }
    }
    return text;
}

}  // namespace

static void BM_Load(benchmark::State& state)
{
    ScratchWindow bench;
    QString name = qEnvironmentVariable("CRESCENT_BENCH_FILE");
    if (name.isEmpty()) {
        name = bench.path(QStringLiteral("full.dat"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(fullImageText()) < 0) {
            state.SkipWithError("cannot write the generated image");
            return;
        }
    } else {
        name = QFileInfo(name).absoluteFilePath();
    }
    bench.window().controls().Text1->setText(name);
    for (auto _ : state)
        bench.window().files().onLoadbuttonClick();
    state.SetBytesProcessed(state.iterations() * QFileInfo(name).size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The pass over `image` at magnification state.range(0) around the image's middle. With
// `changeFirst` the dark boost moves before every pass, so nothing kept from the last one helps.
static void displayPassOver(benchmark::State& state, const crescent::ImageGrid& image, bool changeFirst)
{
    ScratchWindow bench;
    crescent::WindowState& s = bench.window().state();
    s.imgdata = image;
    s.range.boosts = benchBoosts;
    s.zoom.zoomfac = static_cast<float>(state.range(0));
    s.zoom.zoomx = 187;
    s.zoom.zoomy = 121;
    bool moved = false;
    for (auto _ : state) {
        if (changeFirst) {
            moved = !moved;
            s.range.boosts.darkexp = benchBoosts.darkexp + (moved ? 0.01 : 0);
        }
        bench.window().display().displayPass();
    }
}

// A CCD star field, as the samples: sky noise and stars, a few thousand distinct values.
static void BM_DisplayPass(benchmark::State& state)
{
    displayPassOver(state, crescent::starField(1), false);
}
BENCHMARK(BM_DisplayPass)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

static void BM_DisplayPassAfterChange(benchmark::State& state)
{
    displayPassOver(state, crescent::starField(1), true);
}
BENCHMARK(BM_DisplayPassAfterChange)->Arg(1)->Unit(benchmark::kMicrosecond);

// Nearly every value distinct, each pass the first after a change.
static void BM_DisplayPassNoise(benchmark::State& state)
{
    displayPassOver(state, noiseImage(), true);
}
BENCHMARK(BM_DisplayPassNoise)->Arg(1)->Unit(benchmark::kMicrosecond);
