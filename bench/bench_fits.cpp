// BM_FitsOpen/4096: "Load Image" on a 4096 x 4096 16-bit frame and the display pass after it,
// beside BM_DatOpen (the same for a sample-sized text image) and BM_FitsOpenFloor/4096
// (CFITSIO reading the window's pixels alone). BM_FitsPan and BM_FitsBin/<bin>: one step,
// the grid refilled and drawn, beside BM_FitsStepFloor (a plain copy of the window into the grid).
#include "fitsframes.h"
#include "scratchwindow.h"

#include "image/framehandlers.h"
#include "samples/starfield.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr long frameSize = 4096;

// Sky at about 1000 counts with noise and the sample star field laid over it again and again.
FitsFrame skyFrame(long size)
{
    const crescent::ImageGrid stars = crescent::starField(1);
    std::mt19937 random(3);
    std::normal_distribution<double> noise(1000, 30);
    FitsFrame frame = frameOf(16, size, size, [&](long x, long y) {
        const double star = stars.at(int(x % crescent::gridWidth), int(y % crescent::gridHeight));
        return std::clamp(std::round(noise(random) + star), 0.0, 65535.0) - 32768;
    });
    frame.keys = {{"BSCALE", 1.0}, {"BZERO", 32768.0}};
    return frame;
}

// The frame's file, written once for every benchmark of the run.
const QString& framePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString name = dir.filePath(QStringLiteral("sky4096.fits"));
        return writeFitsFrame(name, skyFrame(frameSize)) ? name : QString();
    }();
    return path;
}

void openAndDraw(ScratchWindow& bench, const QString& name)
{
    bench.window().controls().Text1->setText(name);
    bench.window().files().onLoadbuttonClick();
    bench.window().display().displayPass();
}

// Whether the frame's file is there; when not, the benchmark is skipped.
bool haveFrame(benchmark::State& state)
{
    if (framePath().isEmpty())
        state.SkipWithError("cannot write the frame");
    return !framePath().isEmpty();
}

}  // namespace

static void BM_FitsOpen(benchmark::State& state)
{
    if (!haveFrame(state))
        return;
    ScratchWindow bench;
    for (auto _ : state)
        openAndDraw(bench, framePath());
}
BENCHMARK(BM_FitsOpen)->Arg(frameSize)->Unit(benchmark::kMillisecond);

static void BM_DatOpen(benchmark::State& state)
{
    ScratchWindow bench;
    const crescent::ImageGrid stars = crescent::starField(1);
    QByteArray text;
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x)
            text += QByteArray::number(stars.at(x, y)) + (x < crescent::lastColumn ? "\t" : "\r\n");
    const QString name = bench.writeFile(QStringLiteral("starfield.dat"), text);
    for (auto _ : state)
        openAndDraw(bench, name);
}
BENCHMARK(BM_DatOpen)->Unit(benchmark::kMillisecond);

static void BM_FitsOpenFloor(benchmark::State& state)
{
    if (!haveFrame(state))
        return;
    const QByteArray name = QFile::encodeName(framePath());
    const long columns = crescent::gridWidth, rows = crescent::gridHeight;
    long first[] = {1 + (frameSize - columns) / 2, 1 + (frameSize - rows) / 2};
    long last[] = {first[0] + columns - 1, first[1] + rows - 1};
    long step[] = {1, 1};
    std::vector<double> values(std::size_t(columns * rows));
    for (auto _ : state) {
        fitsfile* file = nullptr;
        int status = 0, anyBlank = 0;
        fits_open_diskfile(&file, name.constData(), READONLY, &status);
        fits_read_subset(file, TDOUBLE, first, last, step, nullptr, values.data(), &anyBlank, &status);
        fits_close_file(file, &status);
        if (status != 0)
            state.SkipWithError("CFITSIO cannot read the window");
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_FitsOpenFloor)->Arg(frameSize)->Unit(benchmark::kMillisecond);

// A quarter grid right and back, each step refilled and drawn.
static void BM_FitsPan(benchmark::State& state)
{
    if (!haveFrame(state))
        return;
    ScratchWindow bench;
    openAndDraw(bench, framePath());
    crescent::FrameHandlers& frames = bench.window().frames();
    long long direction = 1;
    for (auto _ : state) {
        frames.pan(direction * crescent::gridWidth / 4, 0);
        direction = -direction;
    }
}
BENCHMARK(BM_FitsPan)->Unit(benchmark::kMillisecond);

// Between bin / 2 and bin, each step refilled and drawn: at 32 every step averages the whole frame.
static void BM_FitsBin(benchmark::State& state)
{
    if (!haveFrame(state))
        return;
    ScratchWindow bench;
    openAndDraw(bench, framePath());
    crescent::FrameHandlers& frames = bench.window().frames();
    while (frames.view().bin() < state.range(0) / 2)
        frames.binOut();
    bool out = true;
    for (auto _ : state) {
        out ? frames.binOut() : frames.binIn();
        out = !out;
    }
}
BENCHMARK(BM_FitsBin)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

static void BM_FitsStepFloor(benchmark::State& state)
{
    const std::vector<double> frame(std::size_t(frameSize * frameSize), 1000.0);
    crescent::ImageGrid grid;
    long long left = 1861;
    for (auto _ : state) {
        for (int y = 0; y < crescent::gridHeight; ++y)
            std::copy_n(frame.data() + (1928 + y) * frameSize + left, crescent::gridWidth, grid.row(y));
        benchmark::DoNotOptimize(grid.row(0));
        left = left == 1861 ? 1954 : 1861;
    }
}
BENCHMARK(BM_FitsStepFloor)->Unit(benchmark::kMillisecond);
