// The frame window's block means at every level, against the plain mean of each block's
// pixels, for frames of every shape the levels meet: sizes that do not divide, blank
// pixels, values of every kind a frame is held in.
#include "fits/frame.h"
#include "fits/framepyramid.h"

#include "fitsframes.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace crescent::fits;

namespace {

// Block means are worked out here a second, slower way and set beside those FramePyramid gives.
// Pixels made in memory go in through addRows, at once or strip by strip, and compareEveryLevel
// then walks the levels, asking plainMean what a block should hold. The last tests write FITS
// files and take the pyramid from pyramidOf instead. A blank pixel is NaN in the double arrays,
// and since NaN equals nothing, itself included, the comparisons of means test for it with isnan.
constexpr double blank = std::numeric_limits<double>::quiet_NaN();

// The mean of the pixels of block (column, row) at `bin` that are not blank, bottom row
// first; NaN when all are.
double plainMean(const std::vector<double>& pixels, long long width, long long height, long long bin,
                 long long column, long long row)
{
    double sum = 0;
    long long count = 0;
    // The ends are clipped because the frame can cut off the last blocks: 37 pixels wide at bin 8,
    // column 4 covers x 32 to 36, five pixels. Unclipped, the index would run into the next row or
    // past the vector.
    for (long long y = row * bin; y < std::min(height, (row + 1) * bin); ++y)
        for (long long x = column * bin; x < std::min(width, (column + 1) * bin); ++x) {
            const double value = pixels[std::size_t(y * width + x)];
            if (!std::isnan(value)) {
                sum += value;
                ++count;
            }
        }
    // The divisor is the number of pixels summed, not the block's area: 3, 5, 7 and a blank give
    // 15 / 3 = 5.
    return count == 0 ? blank : sum / double(count);
}

// Whole values that name their pixel, with every `blankEvery`th pixel blank (0: none).
std::vector<double> namedPixels(long long width, long long height, long long blankEvery)
{
    std::vector<double> pixels(std::size_t(width * height));
    // 7919 is odd, so values do not repeat within 65536 pixels, more than the frames made here
    // have: pixel 1 is 7919, pixel 9 is 71271 - 65536 = 5735. Pixel 0 is blank whenever blankEvery
    // is not 0.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = blankEvery > 0 && i % std::size_t(blankEvery) == 0 ? blank : double((i * 7919) % 65536);
    return pixels;
}

void compareEveryLevel(const FramePyramid& pyramid, const std::vector<double>& pixels)
{
    QVERIFY(pyramid.complete());
    QVERIFY(pyramid.levelCount() >= 1);
    for (int level = 0; level < pyramid.levelCount(); ++level) {
        const long long bin = pyramid.bin(level);
        QCOMPARE(bin, pyramid.bin(0) << level);
        // Rounded up, so that a partial block counts: 37 pixels at bin 8 give (37 + 7) / 8 = 5
        // columns.
        QCOMPARE(pyramid.columns(level), (pyramid.width() + bin - 1) / bin);
        QCOMPARE(pyramid.rows(level), (pyramid.height() + bin - 1) / bin);
        for (long long row = 0; row < pyramid.rows(level); ++row)
            for (long long column = 0; column < pyramid.columns(level); ++column) {
                const double expected = plainMean(pixels, pyramid.width(), pyramid.height(), bin, column, row);
                const double got = pyramid.mean(level, column, row);
                // No tolerance is needed: sums of whole values this small are exact in a double in
                // whatever order they are added, so a mean taken from the full sum and count
                // agrees to the last bit. Averaging the means of the level below could differ,
                // since partial blocks and blocks with blanks carry unequal weights.
                if (std::isnan(expected) ? !std::isnan(got) : got != expected)
                    QFAIL(qPrintable(QStringLiteral("level %1 block %2,%3: %4, not %5")
                                         .arg(level).arg(column).arg(row).arg(got).arg(expected)));
            }
    }
    // The top level is one block for the whole frame.
    QCOMPARE(pyramid.columns(pyramid.levelCount() - 1), 1);
    QCOMPARE(pyramid.rows(pyramid.levelCount() - 1), 1);
}

}  // namespace

class tst_FramePyramid : public QObject {
    Q_OBJECT
private slots:
    void meansOfEveryLevel_data();
    void meansOfEveryLevel();
    void storedValuesWithTheirOffset();
    void rowsArriveInAnyChunks();
    void aCoarserFirstLevel_data();
    void aCoarserFirstLevel();
    void memoryIsAThirdOfAHeld16BitFrame();
    void aFrameNotHeldGivesTheHeldFramesPyramid_data();
    void aFrameNotHeldGivesTheHeldFramesPyramid();
    void aFileChangedSinceGivesNone();
};

void tst_FramePyramid::meansOfEveryLevel_data()
{
    QTest::addColumn<long long>("width");
    QTest::addColumn<long long>("height");
    QTest::addColumn<long long>("blankEvery");
    // The LL suffixes matter: Qt Test checks each value's type against its column's, and a plain
    // 64 would be an int.
    QTest::newRow("square, a power of two") << 64LL << 64LL << 0LL;
    QTest::newRow("odd sizes") << 37LL << 23LL << 0LL;
    QTest::newRow("narrower than a block") << 3LL << 50LL << 0LL;
    QTest::newRow("one pixel") << 1LL << 1LL << 0LL;
    // 45 is a multiple of 3, so the blanks fall in the same columns, x = 0, 3, 6 and so on, in
    // every row.
    QTest::newRow("blank pixels") << 45LL << 30LL << 3LL;
    QTest::newRow("every pixel blank") << 9LL << 9LL << 1LL;
}

void tst_FramePyramid::meansOfEveryLevel()
{
    QFETCH(long long, width);
    QFETCH(long long, height);
    QFETCH(long long, blankEvery);
    const std::vector<double> pixels = namedPixels(width, height, blankEvery);
    FramePyramid asDoubles(width, height, blankEvery > 0);
    asDoubles.addRows(pixels.data(), height);
    compareEveryLevel(asDoubles, pixels);

    // Whole values below 65536 fit a float exactly and NaN stays NaN, so the same doubles serve as
    // the expected pixels.
    const std::vector<float> singles(pixels.begin(), pixels.end());
    FramePyramid asSingles(width, height, blankEvery > 0);
    asSingles.addRows(singles.data(), height);
    compareEveryLevel(asSingles, pixels);
}

void tst_FramePyramid::storedValuesWithTheirOffset()
{
    // A camera's 16-bit frame: stored values less BZERO 32768, signed.
    constexpr long long width = 21, height = 18;
    std::vector<std::int16_t> stored(std::size_t(width * height));
    std::vector<double> pixels(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The remainder, 0 to 65535, is moved down into the signed range: pixel 0 is stored as
        // -32768 and means 0, pixel 1 as -28669 and means 4099.
        stored[i] = static_cast<std::int16_t>(int((i * 4099) % 65536) - 32768);
        pixels[i] = double(stored[i]) + 32768;
    }
    FramePyramid pyramid(width, height, false, 32768);
    pyramid.addRows(stored.data(), height);
    compareEveryLevel(pyramid, pixels);
}

void tst_FramePyramid::rowsArriveInAnyChunks()
{
    // Read from a file strip by strip: the strips need not end where a level's blocks do.
    constexpr long long width = 30, height = 29;
    const std::vector<double> pixels = namedPixels(width, height, 7);
    FramePyramid pyramid(width, height, true);
    // 29 rows in threes make nine full strips and a last one of two, which the min below allows
    // for. The pyramid must stay incomplete until that last strip is in.
    for (long long first = 0; first < height; first += 3) {
        QVERIFY(!pyramid.complete());
        pyramid.addRows(pixels.data() + first * width, std::min(3LL, height - first));
        QCOMPARE(pyramid.rowsAdded(), std::min(first + 3, height));
    }
    compareEveryLevel(pyramid, pixels);
}

void tst_FramePyramid::aCoarserFirstLevel_data()
{
    QTest::addColumn<long long>("bottomBin");
    QTest::addColumn<long long>("blankEvery");
    QTest::newRow("bin 8") << 8LL << 0LL;
    QTest::newRow("bin 16, blank pixels") << 16LL << 5LL;
}

void tst_FramePyramid::aCoarserFirstLevel()
{
    // A frame too large to hold starts its pyramid coarser.
    QFETCH(long long, bottomBin);
    QFETCH(long long, blankEvery);
    constexpr long long width = 70, height = 41;
    const std::vector<double> pixels = namedPixels(width, height, blankEvery);
    // The offset is given as 0 only to reach the argument after it. At bin 16 the frame is 5 x 3
    // blocks, the last column 6 pixels wide and the last row 9 high, and a single block takes bin
    // 128, as 70 is more than 64.
    FramePyramid pyramid(width, height, blankEvery > 0, 0, bottomBin);
    pyramid.addRows(pixels.data(), height);
    QCOMPARE(pyramid.bin(0), bottomBin);
    compareEveryLevel(pyramid, pixels);
}

void tst_FramePyramid::memoryIsAThirdOfAHeld16BitFrame()
{
    constexpr long long side = 1024;
    const std::vector<std::int16_t> stored(std::size_t(side * side), 1);
    FramePyramid pyramid(side, side, false);
    pyramid.addRows(stored.data(), side);
    QVERIFY(pyramid.complete());
    // The frame's pixels take 1024 x 1024 x 2 = 2097152 bytes, so the pyramid may use at most
    // 699050. Multiplying by 3 avoids a rounded division.
    QVERIFY2(pyramid.bytes() * 3 <= stored.size() * sizeof(std::int16_t),
             qPrintable(QString::number(pyramid.bytes())));
}

void tst_FramePyramid::aFrameNotHeldGivesTheHeldFramesPyramid_data()
{
    QTest::addColumn<int>("bitpix");
    QTest::addColumn<bool>("withBlank");
    QTest::newRow("16-bit camera frame") << 16 << false;
    QTest::newRow("16-bit with BLANK") << 16 << true;
    QTest::newRow("float") << -32 << false;
}

void tst_FramePyramid::aFrameNotHeldGivesTheHeldFramesPyramid()
{
    // Read in one pass over its file, a frame too large to hold has the pyramid of its pixels.
    QFETCH(int, bitpix);
    QFETCH(bool, withBlank);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.fits"));
    // Values run from -1000 to 1999, and some pixels do reach -1000: at (199, 59), 2587 + 413 =
    // 3000 leaves remainder 0.
    FitsFrame frame = frameOf(bitpix, 301, 203, [](long x, long y) { return double((x * 13 + y * 7) % 3000) - 1000; });
    if (withBlank) {
        frame.keys = {{"BLANK", -1000LL}};  // the pixels stored as -1000 are blank
    }
    QVERIFY(writeFitsFrame(path, frame));
    const Frame held(path.toStdString());
    // The second argument, 1, is what keeps this frame from being held; the checks on held() make
    // sure the two frames really take different paths.
    const Frame notHeld(path.toStdString(), 1);
    QVERIFY(held.held());
    QVERIFY(!notHeld.held());
    const std::unique_ptr<FramePyramid> expected = pyramidOf(held);
    const std::unique_ptr<FramePyramid> got = pyramidOf(notHeld);
    QVERIFY(expected && got);
    QCOMPARE(got->levelCount(), expected->levelCount());
    for (int level = 0; level < got->levelCount(); ++level)
        for (long long row = 0; row < got->rows(level); ++row)
            for (long long column = 0; column < got->columns(level); ++column) {
                const double want = expected->mean(level, column, row), have = got->mean(level, column, row);
                if (std::isnan(want) ? !std::isnan(have) : have != want)
                    QFAIL(qPrintable(QStringLiteral("level %1 block %2,%3").arg(level).arg(column).arg(row)));
            }
}

void tst_FramePyramid::aFileChangedSinceGivesNone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.fits"));
    QVERIFY(writeFitsFrame(path, frameOf(16, 100, 80, [](long x, long) { return double(x); })));
    const Frame notHeld(path.toStdString(), 1);
    FitsFrame other = frameOf(-32, 100, 80, [](long, long y) { return double(y); });
    // The file is removed and written anew under the same name after notHeld was opened. Width and
    // height stay the same, but the pixels turn from 16-bit integers into floats with other
    // values, so what notHeld learned on opening no longer fits the file.
    QVERIFY(writeFitsFrame(path, other));
    QVERIFY(!pyramidOf(notHeld));
}

QTEST_APPLESS_MAIN(tst_FramePyramid)
#include "tst_framepyramid.moc"
