// BM_FitsOpen/4096: "Load Image" on a 4096 x 4096 16-bit frame and the display pass after it,
// beside BM_DatOpen (the same for a sample-sized text image) and BM_FitsOpenFloor/4096
// (CFITSIO reading the window's pixels alone). BM_FitsPan and BM_FitsBin/<bin>: one step,
// the grid refilled and drawn, beside BM_FitsStepFloor (a plain copy of the window into the grid).
// BM_FitsOpen/32768: a 2 GB frame of 16-bit counts, too large to hold (a sparse file), whose
// opening reads the header and the window alone, beside BM_FitsOpenFloor/32768 (the window's
// rows read by CFITSIO); BM_FitsBin/256 on it, each step a pass over the whole file off the
// window's thread, beside BM_FitsPassFloor (one pass over the file's bytes).
#include "fitsframes.h"
#include "scratchwindow.h"

#include "fits/framehandlers.h"
#include "samples/starfield.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>

namespace {

constexpr long frameSize = 4096;
constexpr long largeFrameSize = 32768;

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

// A camera's 16-bit frame of `size` x `size` counts, all 32768: its header, and its data as
// a hole in a sparse file.
bool writeSparseFrame(const QString& name, long size)
{
    QByteArray header;
    for (const QByteArray& card : {QByteArray("SIMPLE  =                    T"), QByteArray("BITPIX  =                   16"),
             QByteArray("NAXIS   =                    2"), "NAXIS1  = " + QByteArray::number(qlonglong(size)).rightJustified(20, ' '),
             "NAXIS2  = " + QByteArray::number(qlonglong(size)).rightJustified(20, ' '),
             QByteArray("BZERO   =                32768"), QByteArray("END")})
        header += card.leftJustified(80, ' ');
    header = header.leftJustified(2880, ' ');
    const int descriptor = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    const long long data = (2LL * size * size + 2879) / 2880 * 2880;
    const bool written = ::write(descriptor, header.constData(), size_t(header.size())) == header.size()
        && ::ftruncate(descriptor, header.size() + data) == 0;
    return ::close(descriptor) == 0 && written;
}

// The frame's file of each size, written once for every benchmark of the run.
const QString& framePath(long size = frameSize)
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString name = dir.filePath(QStringLiteral("sky4096.fits"));
        return writeFitsFrame(name, skyFrame(frameSize)) ? name : QString();
    }();
    static const QString large = [] {
        const QString name = dir.filePath(QStringLiteral("sparse32768.fits"));
        return writeSparseFrame(name, largeFrameSize) ? name : QString();
    }();
    return size == largeFrameSize ? large : path;
}

// Until what a load or a step reads off the window's thread is shown.
void waitForReads(ScratchWindow& bench)
{
    while (bench.window().frames().reading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void openAndDraw(ScratchWindow& bench, const QString& name)
{
    bench.window().controls().Text1->setText(name);
    bench.window().files().onLoadbuttonClick();
    waitForReads(bench);
    bench.window().display().displayPass();
}

// Whether the frame's file is there; when not, the benchmark is skipped.
bool haveFrame(benchmark::State& state, long size = frameSize)
{
    if (framePath(size).isEmpty())
        state.SkipWithError("cannot write the frame");
    return !framePath(size).isEmpty();
}

}  // namespace

static void BM_FitsOpen(benchmark::State& state)
{
    const long size = long(state.range(0));
    if (!haveFrame(state, size))
        return;
    ScratchWindow bench;
    for (auto _ : state)
        openAndDraw(bench, framePath(size));
}
BENCHMARK(BM_FitsOpen)->Arg(frameSize)->Arg(largeFrameSize)->Unit(benchmark::kMillisecond);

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
    const long size = long(state.range(0));
    if (!haveFrame(state, size))
        return;
    const QByteArray name = QFile::encodeName(framePath(size));
    const long columns = crescent::gridWidth, rows = crescent::gridHeight;
    long first[] = {1 + (size - columns) / 2, 1 + (size - rows) / 2};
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
BENCHMARK(BM_FitsOpenFloor)->Arg(frameSize)->Arg(largeFrameSize)->Unit(benchmark::kMillisecond);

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

// Between bin / 2 and bin, each step refilled and drawn: at 32 every step averages the whole
// 4096 x 4096 frame, at 256 the whole 32768 x 32768 one, read again from its file.
static void BM_FitsBin(benchmark::State& state)
{
    const long size = state.range(0) > 32 ? largeFrameSize : frameSize;
    if (!haveFrame(state, size))
        return;
    ScratchWindow bench;
    openAndDraw(bench, framePath(size));
    crescent::FrameHandlers& frames = bench.window().frames();
    while (frames.view().bin() < state.range(0) / 2) {
        frames.binOut();
        waitForReads(bench);
    }
    bool out = true;
    for (auto _ : state) {
        out ? frames.binOut() : frames.binIn();
        waitForReads(bench);
        out = !out;
    }
}
BENCHMARK(BM_FitsBin)->Arg(2)->Arg(8)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);

// One pass over the large frame's bytes, a megabyte at a time.
static void BM_FitsPassFloor(benchmark::State& state)
{
    if (!haveFrame(state, largeFrameSize))
        return;
    std::vector<char> block(1 << 20);
    for (auto _ : state) {
        const int descriptor = ::open(QFile::encodeName(framePath(largeFrameSize)).constData(), O_RDONLY);
        long long total = 0;
        for (ssize_t got; (got = ::read(descriptor, block.data(), block.size())) > 0;)
            total += got;
        ::close(descriptor);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_FitsPassFloor)->Unit(benchmark::kMillisecond);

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
