// BM_Load: the whole Load click on a file; BM_FloorScan: the least any loader does with the
// same file: read it in the click's blocks and find every row end and whether anything past
// the grid is more than a blank.
// BM_Load/<kind> and BM_FloorScan/<kind>: the loader alone and the floor on the bytes of a
// star field written each way files come in, or as a file 10 times too wide or too tall
// (whole values; the too-tall file's first 242 rows are BM_Load/integer's bytes).
// BM_LoadPath/<kind>/<path>: the loader on each of its paths, to tell what each one earns.
// CRESCENT_BENCH_FILE names a file for BM_Load and BM_FloorScan instead of the generated one;
// CRESCENT_BENCH_KEEP_DIR, when set, is where the generated files of every kind are written,
// so other readers can be timed on the very same bytes.
#include "image/imageloader.h"
#include "samples/starfield.h"
#include "scratchwindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

enum class ValueKind { Integer, Decimal1, Decimal3, General, Exponent, Negative, Wide, Tall };

// One value of a star field written as `kind`: counts with a fraction of sub-count noise
// where the kind has decimals ("%g" drops trailing zeros, so its fields differ in shape), a
// mantissa with every digit and a power of ten ("1.523E3").
std::string valueText(double counts, double fraction, ValueKind kind)
{
    char buffer[32];
    switch (kind) {
    case ValueKind::Integer:
    case ValueKind::Wide:
    case ValueKind::Tall:
        std::snprintf(buffer, sizeof buffer, "%.0f", counts);
        break;
    case ValueKind::Decimal1:
        std::snprintf(buffer, sizeof buffer, "%.1f", counts + fraction);
        break;
    case ValueKind::Decimal3:
        std::snprintf(buffer, sizeof buffer, "%.3f", counts + fraction);
        break;
    case ValueKind::General:  // six significant digits, no trailing zeros: fields of many shapes
        std::snprintf(buffer, sizeof buffer, "%g", counts + fraction);
        break;
    case ValueKind::Exponent: {
        const std::string digits = std::to_string(static_cast<long long>(counts));
        std::snprintf(buffer, sizeof buffer, "%c.%sE%zu", digits[0], digits.size() > 1 ? digits.c_str() + 1 : "0",
                      digits.size() - 1);
        break;
    }
    case ValueKind::Negative:
        std::snprintf(buffer, sizeof buffer, "-%.0f", counts);
        break;
    }
    return buffer;
}

const char* kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Integer: return "integer";
    case ValueKind::Decimal1: return "decimal1";
    case ValueKind::Decimal3: return "decimal3";
    case ValueKind::General: return "general";
    case ValueKind::Exponent: return "exponent";
    case ValueKind::Negative: return "negative";
    case ValueKind::Wide: return "wide";
    case ValueKind::Tall: return "tall";
    }
    return "";
}

// A CCD star field as an image file of `kind`: tab-separated, CR LF line ends; too wide, each
// row's values ten times over; too tall, the whole image ten times over.
std::string starFieldText(ValueKind kind)
{
    const crescent::ImageGrid field = crescent::starField(1);
    std::mt19937 random(2);
    std::uniform_real_distribution<double> fraction(0.0, 0.999);
    const int copies = kind == ValueKind::Wide || kind == ValueKind::Tall ? 10 : 1;
    std::string image;
    for (int y = 0; y < crescent::gridHeight; ++y) {
        std::string row;
        for (int x = 0; x < crescent::gridWidth; ++x)
            row += valueText(field.at(x, y), fraction(random), kind) + '\t';
        std::string line = row;
        for (int copy = 1; kind == ValueKind::Wide && copy < copies; ++copy)
            line += row;
        line.back() = '\r';
        image += line + '\n';
    }
    std::string text = image;
    for (int copy = 1; kind == ValueKind::Tall && copy < copies; ++copy)
        text += image;
    if (const QString keep = qEnvironmentVariable("CRESCENT_BENCH_KEEP_DIR"); !keep.isEmpty()) {
        QFile file(QDir(keep).filePath(QStringLiteral("%1.dat").arg(QLatin1String(kindName(kind)))));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.data(), static_cast<qint64>(text.size()));
    }
    return text;
}

// Row ends and tabs among 64 bytes, one bit a byte, the first byte in the lowest bit.
struct SeparatorMarks {
    std::uint64_t rowEnds = 0;
    std::uint64_t tabs = 0;
};

SeparatorMarks separatorMarks(const char* at)
{
    SeparatorMarks marks;
#if defined(__SSE2__)
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
        const auto mask = [&](char c) {
            return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))))) << (16 * part);
        };
        marks.rowEnds |= mask('\r');
        marks.tabs |= mask('\t');
    }
#else
    for (int i = 0; i < 64; ++i) {
        marks.rowEnds |= std::uint64_t(at[i] == '\r') << i;
        marks.tabs |= std::uint64_t(at[i] == '\t') << i;
    }
#endif
    return marks;
}

// No value: what the number reader ignores, and the separators.
bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// The floor, fed the file in blocks: every row end found, and whether anything past the
// grid's columns or rows is more than a blank, which settles it once every row of the grid
// is ended. 64 bytes at a time where they hold no row end and stay inside the grid's columns.
class FloorScan {
public:
    void scan(std::string_view block)
    {
        const char* at = block.data();
        const char* const end = at + block.size();
        while (at < end) {
            if (rows >= crescent::gridHeight) {
                beyondGrid = beyondGrid || !std::all_of(at, end, isBlank);
                return;
            }
            if (tabs_ >= crescent::gridWidth) {
                const void* found = std::memchr(at, '\r', static_cast<std::size_t>(end - at));
                const char* rowEnd = found != nullptr ? static_cast<const char*>(found) : end;
                beyondGrid = beyondGrid || !std::all_of(at, rowEnd, isBlank);
                at = rowEnd;
                if (at < end)
                    endRow(at);
                continue;
            }
            if (end - at >= 64) {
                const SeparatorMarks marks = separatorMarks(at);
                const int taken = marks.rowEnds != 0 ? std::countr_zero(marks.rowEnds) : 64;
                const auto tabsTaken = std::popcount(taken < 64 ? marks.tabs & ((1ULL << taken) - 1) : marks.tabs);
                if (tabs_ + tabsTaken < crescent::gridWidth) {
                    at += taken;
                    tabs_ += tabsTaken;
                    if (taken < 64)
                        endRow(at);
                    continue;
                }
            }
            if (*at == '\r')
                endRow(at);
            else if (*at++ == '\t')
                ++tabs_;
        }
    }
    bool done() const { return rows >= crescent::gridHeight && beyondGrid; }

    std::int64_t rows = 0;
    bool beyondGrid = false;  // something past the grid is more than a blank

private:
    void endRow(const char*& at)
    {
        ++at;
        ++rows;
        tabs_ = 0;
    }

    std::int64_t tabs_ = 0;  // in the row so far
};

class NoProgress : public crescent::ImageLoader::Progress {
public:
    void reached(std::int64_t, std::int64_t) override {}
};

// CRESCENT_BENCH_FILE as a full name: taken before a scratch window moves the current directory.
QString namedBenchFile()
{
    const QString name = qEnvironmentVariable("CRESCENT_BENCH_FILE");
    return name.isEmpty() ? name : QFileInfo(name).absoluteFilePath();
}

// The file BM_Load and BM_FloorScan read: the one named, or a generated full image.
QString benchFile(const QString& named, const ScratchWindow& bench)
{
    if (!named.isEmpty())
        return named;
    const QString name = bench.path(QStringLiteral("full.dat"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(fullImageText()) < 0)
        return {};
    return name;
}

// The loader on `text` in the blocks the Load click reads, to the end or until it is done.
void loadText(const std::string& text, crescent::ImageGrid& grid)
{
    constexpr std::size_t blockSize = 1 << 16;
    NoProgress progress;
    crescent::ImageLoader loader(grid, progress);
    for (std::size_t at = 0; at < text.size() && !loader.done(); at += blockSize)
        loader.read(std::string_view(text).substr(at, blockSize));
}

}  // namespace

static void BM_Load(benchmark::State& state)
{
    const QString named = namedBenchFile();
    ScratchWindow bench;
    const QString name = benchFile(named, bench);
    if (name.isEmpty()) {
        state.SkipWithError("cannot write the generated image");
        return;
    }
    bench.window().controls().Text1->setText(name);
    for (auto _ : state)
        bench.window().files().onLoadbuttonClick();
    state.SetBytesProcessed(state.iterations() * QFileInfo(name).size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

static void countFloor(benchmark::State& state, const FloorScan& scan, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["rows"] = static_cast<double>(scan.rows);
    state.counters["beyondGrid"] = scan.beyondGrid;
}

// The file read as the Load click reads it, in the same blocks, each scanned until the scan
// is settled.
static void BM_FloorScan(benchmark::State& state)
{
    const QString named = namedBenchFile();
    ScratchWindow bench;
    const QString name = benchFile(named, bench);
    std::vector<char> block(1 << 16);
    FloorScan scan;
    for (auto _ : state) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the image");
            return;
        }
        scan = FloorScan();
        for (qint64 count; !scan.done() && (count = file.read(block.data(), qint64(block.size()))) > 0;)
            scan.scan(std::string_view(block.data(), std::size_t(count)));
        benchmark::DoNotOptimize(scan);
    }
    countFloor(state, scan, std::size_t(QFileInfo(name).size()));
}
BENCHMARK(BM_FloorScan)->Unit(benchmark::kMillisecond);

static void loadKind(benchmark::State& state, ValueKind kind)
{
    const std::string text = starFieldText(kind);
    auto grid = std::make_unique<crescent::ImageGrid>();
    for (auto _ : state) {
        loadText(text, *grid);
        benchmark::DoNotOptimize(grid->at(crescent::lastColumn, crescent::lastRow));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The bytes in memory, in one block, as the loader alone gets them.
static void floorKind(benchmark::State& state, ValueKind kind)
{
    const std::string text = starFieldText(kind);
    FloorScan scan;
    for (auto _ : state) {
        scan = FloorScan();
        scan.scan(text);
        benchmark::DoNotOptimize(scan);
    }
    countFloor(state, scan, text.size());
}

// The loader held to `path`, which this CPU runs (ImageLoader::path() is the best it has).
static void loadKindOnPath(benchmark::State& state, ValueKind kind, crescent::ImageLoader::Path path)
{
    crescent::ImageLoader::limitPath(path);
    if (crescent::ImageLoader::path() != path)
        state.SkipWithError("this CPU does not run the path");
    else
        loadKind(state, kind);
    crescent::ImageLoader::limitPath(crescent::ImageLoader::Path::Ssse3);
}

namespace {

const bool registered = [] {
    for (const ValueKind kind : {ValueKind::Integer, ValueKind::Decimal1, ValueKind::Decimal3, ValueKind::General,
                                 ValueKind::Exponent, ValueKind::Negative, ValueKind::Wide, ValueKind::Tall}) {
        const std::string name = kindName(kind);
        benchmark::RegisterBenchmark(("BM_Load/" + name).c_str(), loadKind, kind)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_FloorScan/" + name).c_str(), floorKind, kind)->Unit(benchmark::kMicrosecond);
        for (const auto path : {crescent::ImageLoader::Path::Scalar, crescent::ImageLoader::Path::Sse2,
                                crescent::ImageLoader::Path::Ssse3})
            benchmark::RegisterBenchmark(
                ("BM_LoadPath/" + name + "/" + crescent::ImageLoader::pathName(path)).c_str(), loadKindOnPath, kind, path)
                ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
