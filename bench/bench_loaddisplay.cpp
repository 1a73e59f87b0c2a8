// BM_Load: the whole load of an image file; BM_DisplayPass/<magnification>: the display
// pass on Picture1 and the print page.
#include "app/application.h"
#include "app/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

namespace {

// A window in a temporary current directory, where its zlevel.ccd lands.
class BenchWindow {
public:
    BenchWindow()
    {
        crescent::setUpApplication();
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        window_ = std::make_unique<MainWindow>();
    }
    ~BenchWindow()
    {
        window_.reset();
        QDir::setCurrent(previous_);
    }
    MainWindow& window() { return *window_; }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
    std::unique_ptr<MainWindow> window_;
};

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
    BenchWindow bench;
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
        bench.window().onLoadbuttonClick();
    state.SetBytesProcessed(state.iterations() * QFileInfo(name).size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

static void BM_DisplayPass(benchmark::State& state)
{
    BenchWindow bench;
    crescent::WindowState& s = bench.window().state();
    std::mt19937 random(2);
    std::uniform_int_distribution<int> value(0, 65535);
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x)
            s.imgdata.at(x, y) = value(random);
    // Boosts set: the level rule then costs a sine, a cosine and a power per value.
    s.boosts = {};
    s.zoomfac = static_cast<float>(state.range(0));
    s.zoomx = 187;
    s.zoomy = 121;
    for (auto _ : state)
        bench.window().displayPass();
}
BENCHMARK(BM_DisplayPass)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
