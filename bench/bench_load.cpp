// BM_Load: the whole Load click on a file; BM_Load/<kind>: the loader alone on the bytes of a
// full image whose values are written each way files come in.
// CRESCENT_BENCH_FILE names a file for BM_Load instead of the generated one;
// CRESCENT_BENCH_KEEP_DIR, when set, is where the generated files of every kind are written,
// so other readers can be timed on the very same bytes.
#include "image/imageloader.h"
#include "image/starfield.h"
#include "scratchwindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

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

enum class ValueKind { Integer, Decimal1, Decimal3, Exponent, Negative };

// One value of a star field written as `kind`: counts with a fraction of sub-count noise
// where the kind has decimals, a mantissa with every digit and a power of ten ("1.523E3").
std::string valueText(double counts, double fraction, ValueKind kind)
{
    char buffer[32];
    switch (kind) {
    case ValueKind::Integer:
        std::snprintf(buffer, sizeof buffer, "%.0f", counts);
        break;
    case ValueKind::Decimal1:
        std::snprintf(buffer, sizeof buffer, "%.1f", counts + fraction);
        break;
    case ValueKind::Decimal3:
        std::snprintf(buffer, sizeof buffer, "%.3f", counts + fraction);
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
    case ValueKind::Exponent: return "exponent";
    case ValueKind::Negative: return "negative";
    }
    return "";
}

// A CCD star field as an image file of `kind`: tab-separated, CR LF line ends.
std::string starFieldText(ValueKind kind)
{
    const crescent::ImageGrid field = crescent::starField(1);
    std::mt19937 random(2);
    std::uniform_real_distribution<double> fraction(0.0, 0.999);
    std::string text;
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x) {
            text += valueText(field.at(x, y), fraction(random), kind);
            text += x < crescent::lastColumn ? "\t" : "\r\n";
        }
    if (const QString keep = qEnvironmentVariable("CRESCENT_BENCH_KEEP_DIR"); !keep.isEmpty()) {
        QFile file(QDir(keep).filePath(QStringLiteral("%1.dat").arg(QLatin1String(kindName(kind)))));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.data(), static_cast<qint64>(text.size()));
    }
    return text;
}

class NoProgress : public crescent::ImageLoader::Progress {
public:
    void reached(std::int64_t, std::int64_t) override {}
};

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

// The loader on the file's bytes in the blocks the Load click reads.
static void loadKind(benchmark::State& state, ValueKind kind)
{
    const std::string text = starFieldText(kind);
    constexpr std::size_t blockSize = 1 << 16;
    auto grid = std::make_unique<crescent::ImageGrid>();
    NoProgress progress;
    for (auto _ : state) {
        crescent::ImageLoader loader(*grid, progress);
        for (std::size_t at = 0; at < text.size(); at += blockSize)
            loader.read(std::string_view(text).substr(at, blockSize));
        benchmark::DoNotOptimize(grid->at(crescent::lastColumn, crescent::lastRow));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(loadKind, integer, ValueKind::Integer)->Name("BM_Load/integer")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadKind, decimal1, ValueKind::Decimal1)->Name("BM_Load/decimal1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadKind, decimal3, ValueKind::Decimal3)->Name("BM_Load/decimal3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadKind, exponent, ValueKind::Exponent)->Name("BM_Load/exponent")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadKind, negative, ValueKind::Negative)->Name("BM_Load/negative")->Unit(benchmark::kMicrosecond);
