// What the frame window paints: a screen pixel covering b x b frame pixels in the colour the
// level rule gives the block's mean, a zoomed-in one in its pixel's colour, the rest in the
// background; and what it reads under the pointer.
#include "fits/framepyramid.h"
#include "fits/gridvalues.h"
#include "framewindow/framepainter.h"

#include <QTest>

#include <cstdint>
#include <vector>

using namespace crescent;

namespace {

constexpr long long side = 256;

// Stored 16-bit values of a counts frame with BZERO 32768: a ramp with a hot corner.
std::vector<std::int16_t> storedValues()
{
    std::vector<std::int16_t> stored(std::size_t(side * side));
    for (long long y = 0; y < side; ++y)
        for (long long x = 0; x < side; ++x)
            stored[std::size_t(y * side + x)] =
                static_cast<std::int16_t>((x < 8 && y < 8 ? 60000 : x * 97 + y * 131) - 32768);
    return stored;
}

ColourTable greys()
{
    ColourTable table{};
    for (int level = 0; level < levelCount; ++level)
        table[std::size_t(level)] = rgb(level / 4, level / 4, level / 4);
    return table;
}

std::uint32_t expected(const ColourTable& table, const DisplayRange& range, double value)
{
    const Colour colour = table[std::size_t(valueToLevel(value, range.darkval, range.brightval, range.boosts).level)];
    return 0xff000000u | std::uint32_t(redOf(colour)) << 16 | std::uint32_t(greenOf(colour)) << 8
        | std::uint32_t(blueOf(colour));
}

double plainMean(const std::vector<std::int16_t>& stored, long long left, long long bottom, long long bin)
{
    double sum = 0;
    for (long long y = bottom; y < bottom + bin; ++y)
        for (long long x = left; x < left + bin; ++x)
            sum += double(stored[std::size_t(y * side + x)]) + 32768;
    return sum / double(bin * bin);
}

struct Fixture {
    std::vector<std::int16_t> stored = storedValues();
    fits::FramePyramid pyramid{side, side, false, 32768};
    FramePainter painter;
    ColourTable table = greys();
    DisplayRange range{1000, 40000, {0.5, -0.25, 1}};

    Fixture()
    {
        pyramid.addRows(stored.data(), side);
        painter.setColours(table, range, ValueUnits{});
        painter.setPyramid(&pyramid);
        FramePixels pixels;
        pixels.shorts = stored.data();
        pixels.offset = 32768;
        pixels.columns = pixels.rows = side;
        painter.setPixels(pixels);
    }
};

}  // namespace

class tst_FramePainter : public QObject {
    Q_OBJECT
private slots:
    void aScreenPixelOfABlockShowsItsMean_data();
    void aScreenPixelOfABlockShowsItsMean();
    void zoomedInEachPixelShowsItsValue();
    void offTheFrameIsBackground();
    void readsWhatItShows();
};

void tst_FramePainter::aScreenPixelOfABlockShowsItsMean_data()
{
    QTest::addColumn<long long>("bin");
    QTest::addColumn<double>("ratio");
    QTest::newRow("bin 4") << 4LL << 1.0;
    QTest::newRow("bin 16") << 16LL << 1.0;
    QTest::newRow("bin 8 on a screen of device ratio 2") << 8LL << 2.0;
}

void tst_FramePainter::aScreenPixelOfABlockShowsItsMean()
{
    QFETCH(long long, bin);
    QFETCH(double, ratio);
    Fixture f;
    // The view just holds the frame at one device pixel per bin x bin block.
    const int device = int(side / bin);
    const FrameViewport view(side, side, device / ratio, device / ratio);
    std::vector<std::uint32_t> out(std::size_t(device * device));
    f.painter.paint(view, ratio, out.data(), device, device, device);
    for (int dy = 0; dy < device; ++dy)
        for (int dx = 0; dx < device; ++dx) {
            const double mean = plainMean(f.stored, dx * bin, (device - 1 - dy) * bin, bin);
            QCOMPARE(out[std::size_t(dy * device + dx)], expected(f.table, f.range, mean));
        }
}

void tst_FramePainter::zoomedInEachPixelShowsItsValue()
{
    Fixture f;
    FrameViewport view(side, side, 80, 80);
    view.zoomAt(8 / view.scale(), 0, 80);  // 8 screen pixels a frame pixel, the lower-left corner kept
    std::vector<std::uint32_t> out(80 * 80);
    f.painter.paint(view, 1, out.data(), 80, 80, 80);
    for (int dy = 0; dy < 80; ++dy)
        for (int dx = 0; dx < 80; ++dx) {
            const double value = double(f.stored[std::size_t((9 - dy / 8) * side + dx / 8)]) + 32768;
            QCOMPARE(out[std::size_t(dy * 80 + dx)], expected(f.table, f.range, value));
        }
}

void tst_FramePainter::offTheFrameIsBackground()
{
    Fixture f;
    const FrameViewport view(side, side, 100, 50);  // a wide view: margins left and right
    std::vector<std::uint32_t> out(100 * 50);
    f.painter.paint(view, 1, out.data(), 100, 50, 100);
    QCOMPARE(out[0], FramePainter::background);
    QCOMPARE(out[99], FramePainter::background);
    QVERIFY(out[50] != FramePainter::background);
}

void tst_FramePainter::readsWhatItShows()
{
    Fixture f;
    const FrameViewport fitted(side, side, 64, 64);  // bin 4
    const auto block = f.painter.readingAt(fitted, 1, 0.5, 63.5);
    QVERIFY(block);
    QCOMPARE(block->x, 2.5);  // the block of FITS pixels 1..4 by its centre
    QCOMPARE(block->y, 2.5);
    QCOMPARE(block->value, plainMean(f.stored, 0, 0, 4));

    FrameViewport zoomed(side, side, 80, 80);
    zoomed.zoomAt(8 / zoomed.scale(), 0, 80);
    const auto pixel = f.painter.readingAt(zoomed, 1, 12, 75);  // pixel column 1, row 0
    QVERIFY(pixel);
    QCOMPARE(pixel->x, 2.0);
    QCOMPARE(pixel->y, 1.0);
    QCOMPARE(pixel->value, double(f.stored[1]) + 32768);
    QVERIFY(!f.painter.readingAt(FrameViewport(side, side, 100, 50), 1, 1, 25));
}

QTEST_APPLESS_MAIN(tst_FramePainter)
#include "tst_framepainter.moc"
