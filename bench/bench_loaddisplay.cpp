// BM_Load: the whole load of an image file; BM_DisplayPass/<magnification>: the display
// pass on Picture1 and the print page.
#include "image/starfield.h"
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

// The pass over `image` with boosts set: the level rule then costs a sine, a cosine and a
// power for each distinct value.
static void displayPassOver(benchmark::State& state, const crescent::ImageGrid& image)
{
    ScratchWindow bench;
    crescent::WindowState& s = bench.window().state();
    s.imgdata = image;
    s.range.boosts = {0.3, -0.2, 0.4};
    s.zoom.zoomfac = static_cast<float>(state.range(0));
    s.zoom.zoomx = 187;
    s.zoom.zoomy = 121;
    for (auto _ : state)
        bench.window().display().displayPass();
}

// A CCD star field, as the samples: sky noise and stars, a few thousand distinct values.
static void BM_DisplayPass(benchmark::State& state)
{
    displayPassOver(state, crescent::starField(1));
}
BENCHMARK(BM_DisplayPass)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The worst case for the level cache: uniform noise over all 16 bits, nearly every value distinct.
static void BM_DisplayPassNoise(benchmark::State& state)
{
    std::mt19937 random(2);
    std::uniform_int_distribution<int> value(0, 65535);
    crescent::ImageGrid noise;
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x)
            noise.at(x, y) = value(random);
    displayPassOver(state, noise);
}
BENCHMARK(BM_DisplayPassNoise)->Arg(1)->Unit(benchmark::kMicrosecond);
