// A frame's values as the viewer gives them: the caption's value to the digits the frame's
// pixels hold, and the grid's values for values spanning more than the largest double.
#include "fits/frame.h"
#include "fits/gridvalues.h"
#include "fits/pointertext.h"
#include "fits/skycoordinates.h"

#include "fitsframes.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace crescent;
using namespace crescent::fits;

namespace {

// Small FITS frames are written to a temporary folder, opened as a Frame and followed to what the
// viewer shows. One test takes cells through cellValue and pointerText to the caption, the other
// through fillGrid to an ImageGrid. From minus this constant to plus it is 3.4e308, past the
// largest double of about 1.8e308, so a plain maximum less minimum would be infinite.
constexpr double largest = 1.7e308;

}  // namespace

class tst_FrameValues : public QObject {
    Q_OBJECT
private slots:
    void captionValueDigits_data();
    void captionValueDigits();
    void spanWiderThanTheLargestDouble_data();
    void spanWiderThanTheLargestDouble();

private:
    // Shared by the rows of both tests; each row replaces the file of the row before, as
    // writeFitsFile removes the path first.
    QTemporaryDir dir_;
};

void tst_FrameValues::captionValueDigits_data()
{
    QTest::addColumn<int>("bitpix");
    QTest::addColumn<double>("bscale");
    QTest::addColumn<double>("bzero");
    QTest::addColumn<int>("compression");
    QTest::addColumn<double>("first");  // the stored value of pixel (1, 1); the others are 0
    QTest::addColumn<long long>("bin");
    QTest::addColumn<QString>("value");  // the caption's value of the first cell

    // To seven digits this is 5.209780, shown as 5.20978 without its trailing zero; to fifteen it
    // is 5.20977973937988. The float and double rows below tell the two precisions apart by it.
    const double fraction = 5.209779739379883;  // a float's value
    QTest::newRow("float") << -32 << 1.0 << 0.0 << 0 << fraction << 1LL << "5.20978";
    QTest::newRow("compressed float") << -32 << 1.0 << 0.0 << int(GZIP_1) << fraction << 1LL << "5.20978";
    QTest::newRow("float, large") << -32 << 1.0 << 0.0 << 0 << 3.0e38 << 1LL << "3e+38";
    QTest::newRow("float, whole past its digits") << -32 << 1.0 << 0.0 << 0 << 123456792.0 << 1LL << "1.234568e+08";
    QTest::newRow("float, a block's mean") << -32 << 1.0 << 0.0 << 0 << 1.0 << 3LL << "0.1111111";
    QTest::newRow("double") << -64 << 1.0 << 0.0 << 0 << fraction << 1LL << "5.20977973937988";
    QTest::newRow("double, no trailing zeros") << -64 << 1.0 << 0.0 << 0 << 0.25 << 1LL << "0.25";
    // 4321 x 0.001234567 is 5.334564007, cut here to seven digits. The 32-bit row below adds 0.5
    // to the same product and keeps all ten.
    QTest::newRow("16-bit scaled to fractions") << 16 << 0.001234567 << 0.0 << 0 << 4321.0 << 1LL << "5.334564";
    QTest::newRow("8-bit scaled to fractions") << 8 << 0.001234567 << 0.0 << 0 << 200.0 << 1LL << "0.2469134";
    QTest::newRow("32-bit scaled to fractions") << 32 << 0.001234567 << 0.5 << 0 << 4321.0 << 1LL << "5.834564007";
    QTest::newRow("32-bit, whole, in full") << 32 << 1.0 << 0.0 << 0 << 2147483647.0 << 1LL << "2147483647";
    // One pixel of the nine is 1 and the rest 0, so the mean is 32768 + 1/9, given to fifteen
    // digits although the pixels are 16-bit.
    QTest::newRow("16-bit counts, a block's mean") << 16 << 1.0 << 32768.0 << 0 << 1.0 << 3LL << "32768.1111111111";
    QTest::newRow("compressed 16-bit counts") << 16 << 1.0 << 32768.0 << int(RICE_1) << 1.0 << 3LL
                                              << "32768.1111111111";
}

void tst_FrameValues::captionValueDigits()
{
    QFETCH(int, bitpix);
    QFETCH(double, bscale);
    QFETCH(double, bzero);
    QFETCH(int, compression);
    QFETCH(double, first);
    QFETCH(long long, bin);
    QFETCH(QString, value);
    FitsFrame fits = frameOf(bitpix, 3, 3, [&](long x, long y) { return x == 1 && y == 1 ? first : 0; });
    if (bscale != 1 || bzero != 0)
        fits.keys = {{"BSCALE", bscale}, {"BZERO", bzero}};
    fits.compression = compression;
    const QString path = dir_.filePath(QStringLiteral("digits.fits"));
    QVERIFY(writeFitsFrame(path, fits));

    const Frame frame(path.toStdString());
    // Bin 1 gives 3 x 3 cells, bin 3 a single cell over all nine pixels; either way cell (0, 0)
    // holds pixel (1, 1).
    const Window window{1, 1, 3 / bin, 3 / bin, bin};
    const std::vector<double> cells = frame.cells(window);
    FramePoint point;
    // For a block the point is its middle pixel, (2, 2).
    point.x = point.y = bin == 1 ? 1 : 2;
    const std::string text = pointerText(point, frame.cellValue(window, 0, 0, cells),
                                         SkyCoordinates(frame.headerCards()), valuePrecision(frame.headerCards()));
    QCOMPARE(QString::fromStdString(text), QStringLiteral("x %1 y %1 value ").arg(point.x) + value);
}

void tst_FrameValues::spanWiderThanTheLargestDouble_data()
{
    QTest::addColumn<std::vector<double>>("stored");  // one row
    QTest::addColumn<std::vector<double>>("counts");
    QTest::newRow("alternating ends") << std::vector<double>{-largest, largest, -largest, largest}
                                      << std::vector<double>{0, 65535, 0, 65535};
    // Half the largest lies three quarters of the way from end to end: 0.75 x 65535 = 49151.25.
    QTest::newRow("the middle") << std::vector<double>{-largest, 0, largest, largest / 2}
                                << std::vector<double>{0, 32767.5, 65535, 49151.25};
    // 0 and 1 share a count, as a step of 1 vanishes in a span of about 3.6e308.
    QTest::newRow("the largest doubles")
        << std::vector<double>{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 0, 1}
        << std::vector<double>{0, 65535, 32767.5, 32767.5};
}

void tst_FrameValues::spanWiderThanTheLargestDouble()
{
    QFETCH(std::vector<double>, stored);
    QFETCH(std::vector<double>, counts);
    const long columns = long(stored.size());
    const QString path = dir_.filePath(QStringLiteral("wide.fits"));
    QVERIFY(writeFitsFrame(path, frameOf(-64, columns, 1, [&](long x, long) { return stored[size_t(x - 1)]; })));

    const Frame frame(path.toStdString());
    const Window window{1, 1, columns, 1, 1};
    ImageGrid grid;
    fillGrid(grid, frame.cells(window), window, frame.values());
    // The tolerance allows for rounding in the scaling. An infinite or NaN grid value still fails,
    // because its comparison with 1e-9 is false.
    for (long column = 0; column < columns; ++column)
        QVERIFY2(std::abs(grid.at(int(column), 0) - counts[size_t(column)]) <= 1e-9,
                 qPrintable(QString::number(grid.at(int(column), 0), 'g', 17)));
}

QTEST_APPLESS_MAIN(tst_FrameValues)
#include "tst_framevalues.moc"
