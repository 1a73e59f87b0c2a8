// The frame behind the viewer's grid: where its window lies after opening, each pan and bin
// step and the edges, the values the grid takes, and what the caption says under the pointer.
#include "fits/frame.h"
#include "fits/frameview.h"
#include "fits/gridvalues.h"
#include "fits/pointertext.h"
#include "fits/skycoordinates.h"

#include "fitsframes.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace crescent;
using namespace crescent::fits;

namespace {

// The value expected wherever a cell holds no data. NaN compares unequal to itself, so the tests
// ask std::isnan instead of comparing with it.
constexpr double blank = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A value naming its pixel: 10000 x + y.
double named(long x, long y) { return double(x) * 10000 + double(y); }

// A window reduced to five plain numbers, so that a test can write the place it expects as a
// braced list, such as {1, 1, 128, 128, 32}. Both sides of a comparison then go through text(),
// and a failed QCOMPARE prints readable places.
struct Place {
    long long left, bottom, columns, rows, bin;
};

Place placeOf(const Window& window) { return {window.left, window.bottom, window.columns, window.rows, window.bin}; }

// Turns a place into one line for QCOMPARE and QVERIFY2. Two places are equal exactly when their
// texts are, because each of the five numbers is written in full.
QString text(const Place& place)
{
    return QStringLiteral("corner %1,%2 size %3 x %4 bin %5")
        .arg(place.left).arg(place.bottom).arg(place.columns).arg(place.rows).arg(place.bin);
}

// Runs steps named r l u d (a quarter grid), R L U D (a whole grid), h (centre), - and +
// (binning); returns whether the last one moved the window.
bool runSteps(FrameView& view, const QString& steps)
{
    // Overwritten by every step, so the result tells of the last one alone: "RR" gives false
    // although its first step moved the window. An empty string gives false, and a letter without
    // a case leaves the previous answer standing.
    bool moved = false;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        // Pans count grid cells, not frame pixels. gridWidth / 4 is 93 for a grid of 375 columns,
        // which moves the window 93 pixels unbinned and 186 at bin 2.
        case 'r': moved = view.pan(gridWidth / 4, 0); break;
        // The minus binds before the division, and integer division drops the fraction towards
        // zero, so this is -93, the exact opposite of the step to the right.
        case 'l': moved = view.pan(-gridWidth / 4, 0); break;
        // A quarter of the grid's 242 rows, rounded down. A positive second argument moves to
        // higher FITS rows, which is up on the screen.
        case 'u': moved = view.pan(0, 60); break;
        case 'd': moved = view.pan(0, -60); break;
        case 'R': moved = view.pan(gridWidth, 0); break;
        case 'L': moved = view.pan(-gridWidth, 0); break;
        case 'U': moved = view.pan(0, gridHeight); break;
        case 'D': moved = view.pan(0, -gridHeight); break;
        case 'h': moved = view.centre(); break;
        case '-': moved = view.binOut(); break;
        case '+': moved = view.binIn(); break;
        }
    }
    return moved;
}

// Right ascension and declination of standard coordinates (xi, eta) in degrees around the
// tangent point (ra0, dec0): the gnomonic projection inverted.
std::pair<double, double> gnomonic(double ra0, double dec0, double xi, double eta)
{
    const double degree = std::numbers::pi / 180;
    const double a0 = ra0 * degree, d0 = dec0 * degree, x = xi * degree, y = eta * degree;
    // Worked out by hand so that the expected position doesn't come from the library under test.
    // At xi = eta = 0 this is cos(dec0), so ra comes out as ra0 and dec as atan2(sin, cos) of
    // dec0, which is dec0 again.
    const double across = std::cos(d0) - y * std::sin(d0);
    const double ra = a0 + std::atan2(x, across);
    const double dec = std::atan2(std::sin(d0) + y * std::cos(d0), std::hypot(x, across));
    // atan2 can leave the right ascension below 0 or past the full circle. Adding 360 before fmod
    // brings it into 0 up to 360: -10 becomes 350.
    return {std::fmod(ra / degree + 360, 360), dec / degree};
}

// "RA 13:29:52.70 Dec +47:11:43.0" read back into degrees.
std::optional<std::pair<double, double>> readSky(const QString& caption)
{
    // The pattern may start anywhere in the caption but has to reach its end. A caption that goes
    // on with a reference system, such as " (FK4 B1950)", therefore doesn't match and gives
    // nullopt.
    static const QRegularExpression sky(
        QStringLiteral(R"(RA (\d\d):(\d\d):(\d\d\.\d\d) Dec ([+-])(\d\d):(\d\d):(\d\d\.\d)$)"));
    const QRegularExpressionMatch match = sky.match(caption);
    if (!match.hasMatch())
        return std::nullopt;
    const auto part = [&](int n) { return match.captured(n).toDouble(); };
    // Hours become degrees at 15 to the hour: 13:29:52.70 is 13.497972 hours, or 202.46958
    // degrees.
    const double ra = (part(1) + part(2) / 60 + part(3) / 3600) * 15;
    // The sign is captured apart from the digits and applied to the whole sum. Read as part of the
    // degrees, the minus of -00:30:00.0 would vanish with the zero.
    const double dec = (part(5) + part(6) / 60 + part(7) / 3600) * (match.captured(4) == QLatin1String("-") ? -1 : 1);
    return std::pair{ra, dec};
}

// Header keys of a gnomonic projection with the same reference pixel number on both axes, a scale
// in degrees per pixel and a rotation in degrees. everyProjectionAtItsReference overwrites the
// first two entries by index, so CTYPE1 and CTYPE2 have to stay in front.
std::vector<FitsKey> tanHeader(double ra0, double dec0, double crpix, double scale, double rotation)
{
    // With no rotation CD1_1 is -scale and CD2_2 is +scale: right ascension grows towards lower x
    // and declination towards higher y. captionOnTanHeader repeats the same four terms by hand, so
    // a changed sign here has to change there too.
    const double c = std::cos(rotation * std::numbers::pi / 180), s = std::sin(rotation * std::numbers::pi / 180);
    return {{"CTYPE1", std::string("RA---TAN")}, {"CTYPE2", std::string("DEC--TAN")},
            {"CRVAL1", ra0}, {"CRVAL2", dec0}, {"CRPIX1", crpix}, {"CRPIX2", crpix},
            {"CD1_1", -scale * c}, {"CD1_2", scale * s}, {"CD2_1", scale * s}, {"CD2_2", scale * c},
            {"RADESYS", std::string("ICRS")}};
}

// A width x height tile-compressed image ("RICE", "PLIO", "HCOMPRESS") of CFITSIO's image
// type `imageType`, its values given as `valueType` (TINT, TFLOAT).
template <typename Value>
bool writeCompressed(const QString& path, const char* compression, int imageType, long width, long height,
                     int valueType, std::vector<Value> values)
{
    // fits_create_file refuses to write over an existing file, and the rows of a test reuse one
    // file name.
    QFile::remove(path);
    fitsfile* file = nullptr;
    // CFITSIO's calls return at once when the status they are given already holds an error. The
    // first failure thus stays in status through the later calls, and one test at the end covers
    // them all.
    int status = 0;
    // The bracketed part is CFITSIO's extended file name syntax: it asks for tile compression and
    // isn't part of the name on disk. The image ends up in an extension behind an empty primary
    // HDU, which is why a test on such a file speaks of HDU 1.
    fits_create_file(&file, (QFile::encodeName(path) + "[compress " + compression + "]").constData(), &status);
    long axes[] = {width, height};
    fits_create_img(file, imageType, 2, axes, &status);
    // valueType has to name the C type of Value (TINT for int, TFLOAT for float), as CFITSIO gets
    // an untyped pointer. The vector is taken by value because the call wants a pointer to data
    // that isn't const.
    fits_write_img(file, valueType, 1, LONGLONG(values.size()), values.data(), &status);
    fits_close_file(file, &status);
    return status == 0;
}

// The file's bytes changed in place by `edit`, which says whether it found what it changes.
bool editBytes(const QString& path, const std::function<bool(QByteArray&)>& edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // When `edit` returns false nothing is written and the file stays as it was. The bytes go back
    // over the old ones from the start and the file isn't cut, so an edit must keep the length:
    // after a shorter one the old tail would remain.
    return edit(bytes) && file.seek(0) && file.write(bytes) == bytes.size();
}

std::string headerOf(const QString& path)
{
    // The Frame is a temporary that is gone when this returns. The string is returned by value, so
    // the cards outlive it.
    return Frame(path.toStdString()).headerCards();
}

}  // namespace

// Lets Qt's meta-type system carry the type, which a QTest column needs: gridValues_data has two
// columns of std::vector<double>.
Q_DECLARE_METATYPE(std::vector<double>)

class tst_Frame : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test. A slot with the same name and _data at its end
    // runs first and fills the table, and the test then runs once for each row, fetching columns
    // by the names given there.
    void windowAfterOpen_data();
    void windowAfterOpen();
    void panAndBinSteps_data();
    void panAndBinSteps();
    void binningKeepsTheCentre();
    void mostBin_data();
    void mostBin();
    void heldFrameMeansAreTheConverters_data();
    void heldFrameMeansAreTheConverters();
    void gridValues_data();
    void gridValues();
    void gridIsClearedAroundTheWindow();
    void framePointUnderACell_data();
    void framePointUnderACell();
    void captionOnTanHeader_data();
    void captionOnTanHeader();
    void everyProjectionAtItsReference_data();
    void everyProjectionAtItsReference();
    void referenceSystemNamed_data();
    void referenceSystemNamed();
    void bytesBeyondAsciiInTheHeader();
    void sexagesimalCarries_data();
    void sexagesimalCarries();
    void cubeGivesItsFirstPlane();
    void hduAndPlaneChosen_data();
    void hduAndPlaneChosen();
    void neighbourHdusPassOverWhatShowsNothing();
    void compressedNullsWithoutBlank();
    void tilesBeyondTheirPixelType_data();
    void tilesBeyondTheirPixelType();
    void compressedKeywordCfitsioCannotRead();
    void scalingReadAsCfitsioReadsIt();
    void quantizedTilesHeldAsRead_data();
    void quantizedTilesHeldAsRead();
    void fileWithoutItsLastPadding_data();
    void fileWithoutItsLastPadding();
    void rereadOnlyTheSameFile_data();
    void rereadOnlyTheSameFile();
    void unreadableFrames_data();
    void unreadableFrames();

private:
    // One directory for the whole run, removed with its contents when the test object goes. Tests
    // write under fixed names in it, so a file from one row is still there when the next row
    // begins.
    QTemporaryDir dir_;
};

// The grid has 375 columns and 242 rows. For 1000 x 500 the corner is 1 + 625 / 2 = 313 and 1 +
// 258 / 2 = 130, with the halves rounded down.
void tst_Frame::windowAfterOpen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<qlonglong>("left");  // crescent-fits2dat's centring: 1 + (size - window) / 2
    QTest::addColumn<qlonglong>("bottom");
    QTest::addColumn<qlonglong>("columns");
    QTest::addColumn<qlonglong>("rows");
    QTest::newRow("larger both ways") << 1000 << 500 << 313LL << 130LL << 375LL << 242LL;
    // One spare pixel halves to 0, so the window stays at corner 1,1 and leaves the last column
    // and row outside. The next row, with two spare pixels, is the first to move the corner.
    QTest::newRow("one more each way") << 376 << 243 << 1LL << 1LL << 375LL << 242LL;
    QTest::newRow("two more each way") << 377 << 244 << 2LL << 2LL << 375LL << 242LL;
    QTest::newRow("exactly the grid") << gridWidth << gridHeight << 1LL << 1LL << (long long)gridWidth << (long long)gridHeight;
    QTest::newRow("smaller") << 200 << 100 << 1LL << 1LL << 200LL << 100LL;
    // Each axis is placed by itself: the columns are centred at 1 + 525 / 2 = 263, while 40 rows
    // fit entirely and start at 1.
    QTest::newRow("wide and low") << 900 << 40 << 263LL << 1LL << 375LL << 40LL;
    // The corner is 1 + 69625 / 2 = 34813. Values run up to about 700 million here, which the
    // 64-bit float pixels of this test hold exactly.
    QTest::newRow("rows longer than a read strip") << 70000 << 3 << 34813LL << 1LL << 375LL << 3LL;
}

void tst_Frame::windowAfterOpen()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(qlonglong, left);
    QFETCH(qlonglong, bottom);
    QFETCH(qlonglong, columns);
    QFETCH(qlonglong, rows);
    const QString path = dir_.filePath(QStringLiteral("open.fits"));
    QVERIFY(writeFitsFrame(path, frameOf(-64, width, height, named)));
    const Frame frame(path.toStdString());
    // The view is built from the frame's size alone and never touches the file. Frame reads
    // pixels, FrameView chooses the window, and the Window passed to cells() is what joins them.
    const FrameView view(frame.width(), frame.height());
    QCOMPARE(text(placeOf(view.window())), text({left, bottom, columns, rows, 1}));
    // whole() has to be false as soon as one pixel lies outside, even at corner 1,1: the 376 x 243
    // frame is the case that tells the two apart.
    QCOMPARE(view.whole(), columns == width && rows == height);
    const std::vector<double> cells = frame.cells(view.window());
    // cells() gives the bottom row first and each row from left to right. Since a value names its
    // pixel, a shifted or flipped window shows up as a wrong number: cell 0 of the 1000 x 500
    // frame has to be 3130130.
    for (long long row = 0; row < rows; ++row)
        for (long long column = 0; column < columns; ++column)
            QCOMPARE(cells[size_t(row * columns + column)], named(long(left + column), long(bottom + row)));
}

void tst_Frame::panAndBinSteps_data()
{
    // A 1000 x 600 frame: centred at 313,180; the last corner is 626,359 unbinned.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("lastMoved");
    QTest::addColumn<qlonglong>("left");
    QTest::addColumn<qlonglong>("bottom");
    QTest::addColumn<qlonglong>("bin");
    // A quarter of the grid is 93 columns: 313 + 93 = 406, and to the left 313 - 93 = 220.
    QTest::newRow("right a quarter") << "r" << true << 406LL << 180LL << 1LL;
    QTest::newRow("left a quarter") << "l" << true << 220LL << 180LL << 1LL;
    QTest::newRow("up a quarter: higher rows") << "u" << true << 313LL << 240LL << 1LL;
    QTest::newRow("down a quarter") << "d" << true << 313LL << 120LL << 1LL;
    // 313 + 375 would be 688, but the last corner with a full window is 1000 - 375 + 1 = 626. A
    // step cut short by the edge still counts as a move.
    QTest::newRow("right a whole grid stops at the edge") << "R" << true << 626LL << 180LL << 1LL;
    QTest::newRow("right at the edge does nothing") << "RR" << false << 626LL << 180LL << 1LL;
    QTest::newRow("left a whole grid") << "L" << true << 1LL << 180LL << 1LL;
    QTest::newRow("left at the edge does nothing") << "Ll" << false << 1LL << 180LL << 1LL;
    // 180 + 242 = 422 is held at 600 - 242 + 1 = 359.
    QTest::newRow("up to the top edge") << "U" << true << 313LL << 359LL << 1LL;
    QTest::newRow("down to the bottom edge") << "D" << true << 313LL << 1LL << 1LL;
    QTest::newRow("down at the edge does nothing") << "Dd" << false << 313LL << 1LL << 1LL;
    QTest::newRow("centre again") << "Ruh" << true << 313LL << 180LL << 1LL;
    QTest::newRow("centre when centred does nothing") << "h" << false << 313LL << 180LL << 1LL;
    // Binned 2: 750 x 484 pixels around the same point, a quarter step is 186 pixels.
    QTest::newRow("bin 2") << "-" << true << 125LL << 59LL << 2LL;
    // 125 + 186 = 311 is held at 1000 - 750 + 1 = 251. Upwards, in the next row, 59 + 120 = 179 is
    // held at 600 - 484 + 1 = 117.
    QTest::newRow("bin 2, right a quarter meets the edge") << "-r" << true << 251LL << 59LL << 2LL;
    QTest::newRow("bin 2, up a quarter") << "-u" << true << 125LL << 117LL << 2LL;
    // At 4 the frame is 250 x 150 cells, which the grid holds whole. It is therefore the last
    // factor, and there is nowhere left to pan.
    QTest::newRow("bin 4: the whole frame fits") << "--" << true << 1LL << 1LL << 4LL;
    QTest::newRow("past the last factor does nothing") << "---" << false << 1LL << 1LL << 4LL;
    QTest::newRow("bin 4 cannot pan") << "--r" << false << 1LL << 1LL << 4LL;
    // At bin 4 the window covers the whole frame and its corner 1,1 says nothing of where the view
    // stood. Binning in has to find 313,180 again all the same.
    QTest::newRow("back to 1 where it was") << "--++" << true << 313LL << 180LL << 1LL;
    QTest::newRow("halving at 1 does nothing") << "+" << false << 313LL << 180LL << 1LL;
    // The unbinned corner 626,359 is centred near the frame's edge, so the 750 x 484 window around
    // that point is pushed back to 251,117.
    QTest::newRow("bin 2 at the top right corner") << "RU-" << true << 251LL << 117LL << 2LL;
    // The pushed-back window has its centre at x 625.5, and halving around that would give a
    // corner near 438. Coming back to 626 needs the point that was looked at before the edge moved
    // the window.
    QTest::newRow("and back to that corner") << "RU-+" << true << 626LL << 359LL << 1LL;
}

void tst_Frame::panAndBinSteps()
{
    QFETCH(QString, steps);
    QFETCH(bool, lastMoved);
    QFETCH(qlonglong, left);
    QFETCH(qlonglong, bottom);
    QFETCH(qlonglong, bin);
    FrameView view(1000, 600);
    QCOMPARE(runSteps(view, steps), lastMoved);
    // The expected size follows from bin: integer division drops a part block at the edge, and the
    // grid caps the rest. Bin 2 gives min(375, 500) x min(242, 300), bin 4 gives 250 x 150.
    const long long columns = std::min(375LL, 1000 / bin), rows = std::min(242LL, 600 / bin);
    QCOMPARE(text(placeOf(view.window())), text({left, bottom, columns, rows, bin}));
}

void tst_Frame::binningKeepsTheCentre()
{
    // Every factor of a 4096 x 4096 frame keeps the grid's centre within half a pixel of
    // the frame point that was there, out to 32, where the whole frame shows.
    FrameView view(4096, 4096);
    // The window's centre in FITS coordinates, where pixel 1 reaches from 0.5 to 1.5. For the
    // unbinned window, 1861 - 0.5 + 375 / 2 = 2048 across and 1928 - 0.5 + 242 / 2 = 2048.5
    // upwards.
    const auto centreOf = [](const Window& w) {
        return std::pair{double(w.left) - 0.5 + double(w.pixelColumns()) / 2,
                         double(w.bottom) - 0.5 + double(w.pixelRows()) / 2};
    };
    const auto start = centreOf(view.window());
    const Place unbinned = placeOf(view.window());
    for (long long bin = 2; bin <= 32; bin *= 2) {
        QVERIFY(view.binOut());
        QCOMPARE(view.bin(), bin);
        const auto centre = centreOf(view.window());
        // Half a pixel can't be avoided: corners are whole numbers, and 750 pixels centred on 2048
        // would need to start at 1673.5. The drift is measured from the start, not from the
        // previous factor, so that small errors adding up would be caught.
        QVERIFY2(std::abs(centre.first - start.first) <= 0.5 && std::abs(centre.second - start.second) <= 0.5,
                 qPrintable(text(placeOf(view.window()))));
    }
    // At 16 the frame is still 256 rows high, more than the grid's 242, so one more doubling is
    // needed. At 32 it is 128 x 128 cells.
    QCOMPARE(text(placeOf(view.window())), text({1, 1, 128, 128, 32}));
    QVERIFY(!view.binOut());
    // binIn() returns false at bin 1, which ends the loop. The window then has to be the very one
    // from before the five steps out.
    while (view.binIn()) {
    }
    QCOMPARE(text(placeOf(view.window())), text(unbinned));
}

// The last factor is the first power of two at which the whole frame fits the grid. 4096 / 16 =
// 256 rows are too many for 242, and 4096 / 32 = 128 fit.
void tst_Frame::mostBin_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<qlonglong>("mostBin");
    QTest::newRow("4096 square") << 4096 << 4096 << 32LL;
    QTest::newRow("2048 square") << 2048 << 2048 << 16LL;
    QTest::newRow("3872 rows fit at 16") << 100 << 3872 << 16LL;
    // 3873 / 16 is 242.06, and the part row is dropped, so 242 remain. At 3888 the division gives
    // 243 full rows, one too many for the grid.
    QTest::newRow("3873 rows fit at 16 too (rows rounded down)") << 100 << 3873 << 16LL;
    QTest::newRow("3888 rows need 32") << 100 << 3888 << 32LL;
    QTest::newRow("fits unbinned") << gridWidth << gridHeight << 1LL;
    // A bin of 2 would leave 1 / 2 = 0 rows. The frame therefore stays unbinned although its 2000
    // columns don't fit the grid.
    QTest::newRow("too thin to bin") << 2000 << 1 << 1LL;
}

void tst_Frame::mostBin()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(qlonglong, mostBin);
    const FrameView view(width, height);
    QCOMPARE(view.mostBin(), mostBin);
}

void tst_Frame::heldFrameMeansAreTheConverters_data()
{
    QTest::addColumn<int>("bitpix");
    QTest::addColumn<bool>("blankKey");  // integer frames: -999 is BLANK, or a value like any other
    QTest::addColumn<QString>("steps");
    QTest::newRow("16-bit without BLANK, bin 4 (held as stored)") << 16 << false << "--";
    QTest::newRow("16-bit with BLANK, unbinned") << 16 << true << "";
    QTest::newRow("16-bit with BLANK, bin 2 panned") << 16 << true << "-rU";
    QTest::newRow("float with NaN, bin 4") << -32 << false << "--";
    QTest::newRow("float with NaN, bin 8, whole") << -32 << false << "---";
    QTest::newRow("32-bit with BLANK, bin 4 (held in double)") << 32 << true << "--";
    QTest::newRow("double with NaN, bin 2 panned (held in double)") << -64 << false << "-dL";
}

void tst_Frame::heldFrameMeansAreTheConverters()
{
    // A frame too large to hold is read through crescent-fits2dat's own window reading. One
    // held in memory gives the same block means, blanks skipped: exactly for whole values,
    // within rounding for fractions (of values up to 1000), and exactly again for the cell
    // the caption reads.
    QFETCH(int, bitpix);
    QFETCH(bool, blankKey);
    QFETCH(QString, steps);
    // One pixel in eleven of each row is blank, scattered so that blocks have different numbers of
    // them: pixel (1, 5) is one, as 7 + 15 = 22. In integer frames the mark is -999, which counts
    // as blank when the BLANK key is added and enters the means as a number otherwise.
    FitsFrame fits = frameOf(bitpix, 1500, 900, [bitpix](long x, long y) {
        if ((x * 7 + y * 3) % 11 == 0)
            return bitpix > 0 ? -999.0 : blank;
        return bitpix > 0 ? double((x * 37 + y * 101) % 30000) : std::sin(double(x)) * 1e3 + double(y) / 7;
    });
    if (bitpix > 0 && blankKey)
        fits.keys.push_back({"BLANK", -999LL});
    const QString path = dir_.filePath(QStringLiteral("means.fits"));
    QVERIFY(writeFitsFrame(path, fits));
    const Frame held(path.toStdString());
    // The second argument is the number of pixels the frame may keep in memory. Zero keeps none,
    // so each call of cells() reads the file, and the two frames take different paths to the same
    // answers.
    const Frame reread(path.toStdString(), 0);
    QVERIFY(held.held());
    QVERIFY(!reread.held());
    // The value range steers the mapping onto the grid, so it has to be the same whichever way the
    // frame was read. Otherwise one file would look different depending on its size.
    QCOMPARE(held.values().min, reread.values().min);
    QCOMPARE(held.values().max, reread.values().max);
    QCOMPARE(held.values().counts, reread.values().counts);
    FrameView view(held.width(), held.height());
    runSteps(view, steps);
    const Window& window = view.window();
    const std::vector<double> a = held.cells(window), b = reread.cells(window);
    QCOMPARE(a.size(), b.size());
    for (long long row = 0; row < window.rows; ++row) {
        for (long long column = 0; column < window.columns; ++column) {
            const size_t i = size_t(row * window.columns + column);
            const QByteArray where = QByteArray::number(column) + "," + QByteArray::number(row);
            // Blankness is compared first, because NaN would fail every comparison after it. A
            // cell is blank in both frames or in neither.
            QVERIFY2(std::isnan(a[i]) == std::isnan(b[i]), where.constData());
            if (std::isnan(b[i]))
                continue;
            // Sums of whole numbers are exact, so integer frames must agree to the last bit.
            // Fractions may be added in another order, which changes the rounding, hence the small
            // tolerance.
            QVERIFY2(bitpix > 0 ? a[i] == b[i] : std::abs(a[i] - b[i]) <= 1e-9, where.constData());
            // The means in `a` may be a rounding error off for float frames, yet cellValue() has
            // to give the other frame's number exactly. It is the value a caption shows, and must
            // not depend on whether the frame is held.
            QVERIFY2(held.cellValue(window, column, row, a) == b[i], where.constData());
        }
    }
}

void tst_Frame::gridValues_data()
{
    // A 3 x 2 frame, stored values bottom row first, and the grid values they become (the
    // grid's top row first).
    QTest::addColumn<int>("bitpix");
    QTest::addColumn<std::vector<double>>("stored");
    QTest::addColumn<double>("bscale");
    QTest::addColumn<double>("bzero");
    QTest::addColumn<bool>("counts");
    QTest::addColumn<std::vector<double>>("grid");
    // The smallest value goes to 0 and the largest to 65535, linearly between: mapped(0, -2.5,
    // 7.5) is 2.5 / 10 * 65535 = 16383.75. Frames flagged as counts skip this and keep their
    // values.
    const auto mapped = [](double v, double min, double max) { return (v - min) / (max - min) * 65535; };
    // BZERO shifts the stored -32768 to 0 and 32767 to 65535, so all values are whole and within
    // 0..65535, and they pass unchanged. The first three stored values are the bottom row and come
    // last in the grid.
    QTest::newRow("16-bit camera frame as it is") << 16 << std::vector<double>{-32768, -1, 0, 1, 1000, 32767}
        << 1.0 << 32768.0 << true << std::vector<double>{32769, 33768, 65535, 0, 32767, 32768};
    QTest::newRow("8-bit as it is") << 8 << std::vector<double>{0, 1, 2, 3, 4, 255} << 1.0 << 0.0 << true
        << std::vector<double>{3, 4, 255, 0, 1, 2};
    // The blank pixel takes no part in finding the range -2.5..7.5, and it becomes 0 in the grid,
    // the same as the minimum.
    QTest::newRow("float frame mapped from min..max") << -32 << std::vector<double>{-2.5, 0, 1.25, 7.5, 3, blank}
        << 1.0 << 0.0 << false
        << std::vector<double>{65535, mapped(3, -2.5, 7.5), 0, 0, mapped(0, -2.5, 7.5), mapped(1.25, -2.5, 7.5)};
    // What decides is the values and not the pixel type: floats that are all whole and within
    // 0..65535 are counts too.
    QTest::newRow("whole float frame is counts") << -32 << std::vector<double>{0, 10, 20, 30, 40, 65535}
        << 1.0 << 0.0 << true << std::vector<double>{30, 40, 65535, 0, 10, 20};
    QTest::newRow("negative 16-bit mapped") << 16 << std::vector<double>{-10, 0, 10, 20, 30, 90} << 1.0 << 0.0
        << false << std::vector<double>{mapped(20, -10, 90), mapped(30, -10, 90), 65535, 0, mapped(0, -10, 90),
                                        mapped(10, -10, 90)};
    // The largest value, 100000, lies beyond 65535, so the whole frame is mapped, including the
    // values that would have fitted: 65535 becomes about 42948.
    QTest::newRow("32-bit above 65535 mapped") << 32 << std::vector<double>{0, 65535, 65536, 100000, 1, 2}
        << 1.0 << 0.0 << false
        << std::vector<double>{65535, mapped(1, 0, 100000), mapped(2, 0, 100000), 0, mapped(65535, 0, 100000),
                               mapped(65536, 0, 100000)};
    QTest::newRow("BSCALE giving halves mapped") << 16 << std::vector<double>{0, 1, 2, 3, 4, 5} << 0.5 << 0.0
        << false << std::vector<double>{mapped(1.5, 0, 2.5), mapped(2, 0, 2.5), 65535, 0, mapped(0.5, 0, 2.5),
                                        mapped(1, 0, 2.5)};
    // Minimum and maximum are equal here, so the formula would divide 0 by 0. The grid has to hold
    // 0 throughout instead of NaN.
    QTest::newRow("one float value alone") << -32 << std::vector<double>{0.5, 0.5, 0.5, 0.5, 0.5, 0.5} << 1.0
        << 0.0 << false << std::vector<double>{0, 0, 0, 0, 0, 0};
    QTest::newRow("all blank") << -32 << std::vector<double>(6, blank) << 1.0 << 0.0 << true
        << std::vector<double>{0, 0, 0, 0, 0, 0};
    // The range is taken from the finite values, 1..5. The infinities are then held at its ends:
    // minus infinity becomes 0 and plus infinity 65535, like the 5 beside it.
    QTest::newRow("infinities at the ends") << -32
        << std::vector<double>{-infinity, 1, 2, 3, 5, infinity}
        << 1.0 << 0.0 << false << std::vector<double>{mapped(3, 1, 5), 65535, 65535, 0, 0, mapped(2, 1, 5)};
}

void tst_Frame::gridValues()
{
    QFETCH(int, bitpix);
    QFETCH(std::vector<double>, stored);
    QFETCH(double, bscale);
    QFETCH(double, bzero);
    QFETCH(bool, counts);
    QFETCH(std::vector<double>, grid);
    FitsFrame fits;
    fits.bitpix = bitpix;
    fits.width = 3;
    fits.height = 2;
    fits.stored = stored;
    // The keys are left out when they would change nothing, so the plain rows also cover a header
    // without any scaling.
    if (bscale != 1 || bzero != 0)
        fits.keys = {{"BSCALE", bscale}, {"BZERO", bzero}};
    const QString path = dir_.filePath(QStringLiteral("values.fits"));
    QVERIFY(writeFitsFrame(path, fits));
    const Frame frame(path.toStdString());
    QCOMPARE(frame.values().counts, counts);
    const FrameView view(3, 2);
    ImageGrid image;
    // The steps run in the viewer's order: the view picks the window, the frame reads its cells
    // bottom row first, and fillGrid() turns them over and maps them with the value span. The
    // extent it returns tells how much of the grid is in use.
    const ImageExtent extent = fillGrid(image, frame.cells(view.window()), view.window(), frame.values());
    QCOMPARE(extent.columns, 3);
    QCOMPARE(extent.rows, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(image.at(x, y), grid[size_t(y * 3 + x)]);
}

void tst_Frame::gridIsClearedAroundTheWindow()
{
    ImageGrid image;
    // A value that isn't expected anywhere afterwards: a cell fillGrid() leaves alone still shows
    // 7, as pixels of an earlier, larger window would.
    image.fill(7);
    Window window;
    window.columns = 2;
    window.rows = 2;
    // The cells are given bottom row first, {1, 2} and then {3, 4}. The grid has row 0 on top, so
    // its first cell is 3 and the 2 lands at (1, 1). The span is marked as counts, which keeps the
    // values as they are.
    fillGrid(image, {1, 2, 3, 4}, window, ValueSpan{1, 4, true});
    QCOMPARE(image.at(0, 0), 3.0);  // the window's top row first
    QCOMPARE(image.at(1, 1), 2.0);
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x)
            if (x >= 2 || y >= 2)
                QCOMPARE(image.at(x, y), 0.0);
}

void tst_Frame::framePointUnderACell_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("x");  // grid cell, top row 0
    QTest::addColumn<int>("y");
    QTest::addColumn<double>("fitsX");
    QTest::addColumn<double>("fitsY");
    // 1000 x 600 centred at 313,180, the window's top row is FITS row 421.
    QTest::newRow("top left cell") << "" << 0 << 0 << 313.0 << 421.0;
    // The last column is 313 + 374 = 687, and the grid's bottom row is the window's first FITS
    // row, 180.
    QTest::newRow("bottom right cell") << "" << lastColumn << lastRow << 687.0 << 180.0;
    // The window starts at 125,59. Column 10 covers pixels 145 and 146, with the centre at 145.5,
    // and the top row covers rows 59 + 2 * 241 = 541 and 542, with the centre at 541.5.
    QTest::newRow("bin 2: a block's centre") << "-" << 10 << 0 << 145.5 << 541.5;
    // 150 rows fill the grid down to y = 149, the frame's lowest block. It covers pixels 1 to 4
    // both ways, and their centre is 2.5.
    QTest::newRow("bin 4: a block's centre") << "--" << 0 << 149 << 2.5 << 2.5;
}

void tst_Frame::framePointUnderACell()
{
    QFETCH(QString, steps);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(double, fitsX);
    QFETCH(double, fitsY);
    FrameView view(1000, 600);
    runSteps(view, steps);
    const auto point = view.pointAt(x, y);
    QVERIFY(point);
    QCOMPARE(point->x, fitsX);
    QCOMPARE(point->y, fitsY);
    // The first column past the window and the first row below it have no frame point. At bin 4
    // these cells still lie on the grid, so the limit has to be the window and not the grid's
    // size.
    QVERIFY(!view.pointAt(int(view.window().columns), 0));
    QVERIFY(!view.pointAt(0, int(view.window().rows)));
}

void tst_Frame::captionOnTanHeader_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("rotation");
    QTest::newRow("the reference pixel") << 512.5 << 512.5 << 0.0;
    QTest::newRow("a corner") << 1.0 << 1.0 << 0.0;
    QTest::newRow("far off, rotated") << 1024.0 << 3.0 << 20.0;
    QTest::newRow("a block centre") << 852.5 << 959.5 << -35.0;
}

void tst_Frame::captionOnTanHeader()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, rotation);
    // The scale of 4e-4 degrees is 1.44 arc seconds a pixel. The reference pixel lies far outside
    // the 8 x 8 frame, which does no harm: positions come from the header alone, whatever the
    // frame's size.
    const double ra0 = 202.4696, dec0 = 47.1952, crpix = 512.5, scale = 4e-4;
    FitsFrame fits = frameOf(-32, 8, 8, [](long, long) { return 1234.5; });
    fits.keys = tanHeader(ra0, dec0, crpix, scale, rotation);
    const QString path = dir_.filePath(QStringLiteral("tan.fits"));
    QVERIFY(writeFitsFrame(path, fits));
    const SkyCoordinates sky(headerOf(path));
    QVERIFY(sky.celestial());

    // Standard coordinates from the CD matrix, then the gnomonic projection inverted.
    const double c = std::cos(rotation * std::numbers::pi / 180), s = std::sin(rotation * std::numbers::pi / 180);
    const double dx = x - crpix, dy = y - crpix;
    // For the corner (1, 1) without rotation dx and dy are -511.5, so xi is +0.2046 degrees and
    // eta -0.2046 degrees.
    const double xi = -scale * c * dx + scale * s * dy, eta = scale * s * dx + scale * c * dy;
    const auto [ra, dec] = gnomonic(ra0, dec0, xi, eta);
    const auto position = sky.at(x, y);
    QVERIFY(position);
    // The right ascensions can be subtracted directly because the field lies around 202 degrees,
    // far from where 360 turns into 0.
    QVERIFY2(std::abs(position->first - ra) < 1e-9 && std::abs(position->second - dec) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 against %3 %4").arg(position->first, 0, 'f', 10)
                            .arg(position->second, 0, 'f', 10).arg(ra, 0, 'f', 10).arg(dec, 0, 'f', 10)));

    FramePoint point;
    point.x = x;
    point.y = y;
    const QString caption = QString::fromStdString(pointerText(point, 1234.5, sky));
    QVERIFY2(caption.startsWith(QStringLiteral("x %1 y %2 value 1234.5 RA ").arg(x).arg(y)), qPrintable(caption));
    const auto shown = readSky(caption);
    QVERIFY2(shown, qPrintable(caption));
    // Written to 0.01 s of time and 0.1 arc second.
    QVERIFY2(std::abs(shown->first - ra) * std::cos(dec * std::numbers::pi / 180) <= 0.005 * 15 / 3600 + 1e-12
                 && std::abs(shown->second - dec) <= 0.05 / 3600 + 1e-12,
             qPrintable(caption));
}

void tst_Frame::everyProjectionAtItsReference_data()
{
    QTest::addColumn<QString>("projection");
    for (const char* code : {"TAN", "SIN", "ARC", "ZEA", "STG", "AIT", "CAR", "MER", "TPV"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

void tst_Frame::everyProjectionAtItsReference()
{
    // Whatever the projection, the reference pixel is at the reference sky position.
    QFETCH(QString, projection);
    FitsFrame fits = frameOf(16, 4, 4, [](long, long) { return 1; });
    fits.keys = tanHeader(150.25, 2.5, 2, 1e-3, 0);
    // These two entries are CTYPE1 and CTYPE2, in the order tanHeader() gives them. TPV gets no PV
    // terms here, so it is tested without any distortion.
    fits.keys[0].value = ("RA---" + projection).toStdString();
    fits.keys[1].value = ("DEC--" + projection).toStdString();
    const QString path = dir_.filePath(QStringLiteral("projection.fits"));
    QVERIFY(writeFitsFrame(path, fits));
    const SkyCoordinates sky(headerOf(path));
    const auto text = sky.textAt(2, 2);
    QVERIFY(text);
    // 150.25 / 15 = 10.016667 hours, which is 10 h 1 min. The text is compared in full, so a last
    // digit rounded wrongly fails as well.
    QCOMPARE(QString::fromStdString(*text), QStringLiteral("RA 10:01:00.00 Dec +02:30:00.0"));
}

void tst_Frame::referenceSystemNamed_data()
{
    QTest::addColumn<std::vector<FitsKey>>("keys");
    QTest::addColumn<QString>("sky");  // at the reference pixel; empty: no coordinates
    const auto equatorial = [](std::vector<FitsKey> more) {
        std::vector<FitsKey> keys = {{"CTYPE1", std::string("RA---TAN")}, {"CTYPE2", std::string("DEC--TAN")},
                                     {"CRVAL1", 202.5}, {"CRVAL2", -47.25}, {"CRPIX1", 1.0}, {"CRPIX2", 1.0},
                                     {"CDELT1", -1e-3}, {"CDELT2", 1e-3}};
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    // 202.5 / 15 is 13.5 hours, and -47.25 degrees is -47 degrees 15 minutes. ICRS and FK5 J2000
    // are written without a name; the other equatorial systems carry theirs, so that their numbers
    // aren't taken for J2000 ones.
    const QString at = QStringLiteral("RA 13:30:00.00 Dec -47:15:00.0");
    QTest::newRow("no system given: ICRS") << equatorial({}) << at;
    QTest::newRow("ICRS") << equatorial({{"RADESYS", std::string("ICRS")}}) << at;
    QTest::newRow("FK5 J2000") << equatorial({{"RADESYS", std::string("FK5")}, {"EQUINOX", 2000.0}}) << at;
    QTest::newRow("EQUINOX 2000 alone: FK5") << equatorial({{"EQUINOX", 2000.0}}) << at;
    QTest::newRow("FK4 B1950") << equatorial({{"RADESYS", std::string("FK4")}, {"EQUINOX", 1950.0}})
                               << at + QStringLiteral(" (FK4 B1950)");
    QTest::newRow("EQUINOX 1950 alone: FK4") << equatorial({{"EQUINOX", 1950.0}})
                                             << at + QStringLiteral(" (FK4 B1950)");
    QTest::newRow("FK5 J1975") << equatorial({{"RADESYS", std::string("FK5")}, {"EQUINOX", 1975.0}})
                               << at + QStringLiteral(" (FK5 J1975)");
    // Galactic positions are written in decimal degrees under their own labels, not in hours.
    QTest::newRow("galactic") << std::vector<FitsKey>{{"CTYPE1", std::string("GLON-CAR")},
                                                      {"CTYPE2", std::string("GLAT-CAR")}, {"CRVAL1", 104.852},
                                                      {"CRVAL2", 0.0}, {"CRPIX1", 1.0}, {"CRPIX2", 1.0},
                                                      {"CDELT1", -1e-3}, {"CDELT2", 1e-3}}
                              << QStringLiteral("GLON 104.8520 GLAT 0.0000");
    QTest::newRow("pixels only") << std::vector<FitsKey>{} << QString();
    QTest::newRow("linear axes, not the sky") << std::vector<FitsKey>{{"CTYPE1", std::string("WAVE")},
                                                                      {"CRVAL1", 5e-7}, {"CDELT1", 1e-10}}
                                              << QString();
}

void tst_Frame::referenceSystemNamed()
{
    QFETCH(std::vector<FitsKey>, keys);
    QFETCH(QString, sky);
    FitsFrame fits = frameOf(16, 4, 4, [](long, long) { return 1; });
    fits.keys = keys;
    const QString path = dir_.filePath(QStringLiteral("system.fits"));
    QVERIFY(writeFitsFrame(path, fits));
    const SkyCoordinates coordinates(headerOf(path));
    // Both rows without a sky, the bare pixels and the wavelength axis, have to be told apart from
    // celestial axes. Their caption ends after the value.
    QCOMPARE(coordinates.celestial(), !sky.isEmpty());
    FramePoint point;
    point.x = 1;
    point.y = 1;
    QCOMPARE(QString::fromStdString(pointerText(point, 1, coordinates)),
             QStringLiteral("x 1 y 1 value 1") + (sky.isEmpty() ? QString() : QStringLiteral(" ") + sky));
}

void tst_Frame::bytesBeyondAsciiInTheHeader()
{
    // A comment with bytes beyond ASCII, as some writers leave: the WCS is still read (wcslib's
    // header reader indexed its tables with them).
    std::string cards;
    // In a C++ string a \x escape takes in every hex digit that follows. "\x80of" works because
    // "o" isn't one; a word beginning with a to f would have to go into a separate literal.
    for (const std::string& card : {std::string("NAXIS2  =                    4 / length\x80of data axis 2"),
             std::string("CTYPE1  = 'RA---TAN'           / right ascension \xe9\xff"),
             std::string("CTYPE2  = 'DEC--TAN'           / \x80\xc3\xa9"), std::string("CRVAL1  =                 10.0"),
             std::string("CRVAL2  =                 20.0"), std::string("CRPIX1  =                  1.0"),
             std::string("CRPIX2  =                  1.0"), std::string("CDELT1  =                -0.01"),
             std::string("CDELT2  =                 0.01")}) {
        std::string padded = card;
        // Header cards are 80 bytes each with nothing between them, so each is padded before it is
        // added. A card of another length would shift all that follow.
        padded.resize(80, ' ');
        cards += padded;
    }
    const SkyCoordinates coordinates(cards);
    QVERIFY(coordinates.celestial());
    QCOMPARE(QString::fromStdString(coordinates.textAt(1, 1).value_or("")), QStringLiteral("RA 00:40:00.00 Dec +20:00:00.0"));
}

void tst_Frame::sexagesimalCarries_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("declination");
    QTest::newRow("zero") << 0.0 << "00:00:00.00" << "+00:00:00.0";
    // 59.9999 seconds round to 60.00, which must not be shown: the minute goes up instead. As an
    // angle the same number is 899.9985 arc seconds, rounded to 900.0, which is 15 minutes.
    QTest::newRow("seconds carry into minutes") << 15 * (59.9999 / 3600) << "00:01:00.00" << "+00:15:00.0";
    // Hours start again at 0 after rounding up to 24, while the degrees text doesn't wrap and
    // shows 360.
    QTest::newRow("a full circle wraps") << 360 - 1e-9 << "00:00:00.00" << "+360:00:00.0";
    QTest::newRow("negative right ascension") << -15.0 << "23:00:00.00" << "-15:00:00.0";
    // The sign is chosen by the rounded value, so a number that rounds to zero is never written as
    // -00:00:00.0.
    QTest::newRow("tiny negative declination") << -1e-9 << "00:00:00.00" << "+00:00:00.0";
    QTest::newRow("m51") << 202.46958333 << "13:29:52.70" << "+202:28:10.5";
}

void tst_Frame::sexagesimalCarries()
{
    QFETCH(double, degrees);
    QFETCH(QString, hours);
    QFETCH(QString, declination);
    QCOMPARE(QString::fromStdString(hoursText(degrees)), hours);
    QCOMPARE(QString::fromStdString(degreesText(degrees)), declination);
}

void tst_Frame::cubeGivesItsFirstPlane()
{
    // Three planes of 4 x 2, each value 100 x plane + the pixel's place; a celestial WCS on
    // the first two axes of the three.
    const QString path = dir_.filePath(QStringLiteral("cube.fits"));
    fitsfile* file = nullptr;
    int status = 0;
    QFile::remove(path);
    fits_create_file(&file, QFile::encodeName(path).constData(), &status);
    long axes[] = {4, 2, 3};
    fits_create_img(file, -32, 3, axes, &status);
    std::vector<float> values;
    // FITS stores the first axis fastest, so the eight pixels of plane 1 come first: 100 to 107,
    // then 200 onwards for plane 2.
    for (int plane = 1; plane <= 3; ++plane)
        for (int i = 0; i < 8; ++i)
            values.push_back(float(100 * plane + i));
    long first[] = {1, 1, 1};
    fits_write_pix(file, TFLOAT, first, LONGLONG(values.size()), values.data(), &status);
    // The third axis is a frequency, which must not keep the first two from being read as the sky.
    // The const_cast is needed because fits_write_key takes a void pointer; the text is only read.
    for (const auto& [key, text] : {std::pair{"CTYPE1", "RA---TAN"}, {"CTYPE2", "DEC--TAN"}, {"CTYPE3", "FREQ"}})
        fits_write_key(file, TSTRING, key, const_cast<char*>(text), nullptr, &status);
    double crval1 = 15, crval2 = 30, crpix = 1, cdelt = 1e-3;
    fits_write_key(file, TDOUBLE, "CRVAL1", &crval1, nullptr, &status);
    fits_write_key(file, TDOUBLE, "CRVAL2", &crval2, nullptr, &status);
    fits_write_key(file, TDOUBLE, "CRPIX1", &crpix, nullptr, &status);
    fits_write_key(file, TDOUBLE, "CRPIX2", &crpix, nullptr, &status);
    fits_write_key(file, TDOUBLE, "CDELT1", &cdelt, nullptr, &status);
    fits_write_key(file, TDOUBLE, "CDELT2", &cdelt, nullptr, &status);
    fits_close_file(file, &status);
    QCOMPARE(status, 0);

    const Frame frame(path.toStdString());
    QCOMPARE(frame.width(), 4LL);
    QCOMPARE(frame.height(), 2LL);
    const FrameView view(4, 2);
    // No plane was chosen, so plane 1 is read. A value of 200 or more would mean that another
    // plane had slipped in.
    QCOMPARE(frame.cells(view.window()), (std::vector<double>{100, 101, 102, 103, 104, 105, 106, 107}));
    const SkyCoordinates sky(frame.headerCards());
    const auto text = sky.textAt(1, 1);
    QVERIFY(text);
    QCOMPARE(QString::fromStdString(*text), QStringLiteral("RA 01:00:00.00 Dec +30:00:00.0"));
}

void tst_Frame::compressedNullsWithoutBlank()
{
    // A tile-compressed 16-bit image whose nulls are named by ZBLANK alone: its header shows
    // no BLANK, yet blank pixels come, and every other value must survive.
    const QString path = dir_.filePath(QStringLiteral("zblank.fits"));
    QFile::remove(path);
    fitsfile* file = nullptr;
    int status = 0;
    fits_create_file(&file, (QFile::encodeName(path) + "[compress R]").constData(), &status);
    long axes[] = {40, 30};
    fits_create_img(file, SHORT_IMG, 2, axes, &status);
    long long blankValue = -999;
    // The order of these steps matters: BLANK is in the header while the pixels are written, and
    // is replaced by ZBLANK after that, so the compressed tiles themselves stay as they were.
    fits_write_key(file, TLONGLONG, "BLANK", &blankValue, nullptr, &status);
    std::vector<short> stored(1200);
    for (int i = 0; i < 1200; ++i)
        stored[size_t(i)] = short(i % 7 == 3 ? -999 : i);
    fits_write_img(file, TSHORT, 1, LONGLONG(stored.size()), stored.data(), &status);
    fits_delete_key(file, "BLANK", &status);
    fits_write_key(file, TLONGLONG, "ZBLANK", &blankValue, nullptr, &status);
    fits_close_file(file, &status);
    QCOMPARE(status, 0);

    const Frame frame(path.toStdString());
    QVERIFY(frame.held());
    // The three blanks before the equals sign count: "ZBLANK  =" contains "BLANK" with two, so it
    // isn't mistaken for the key looked for.
    QVERIFY(frame.headerCards().find("BLANK   =") == std::string::npos);
    const FrameView view(40, 30);
    const std::vector<double> cells = frame.cells(view.window());
    for (int i = 0; i < 1200; ++i) {
        // Every seventh pixel from index 3 on is a null. The indexes match those written because
        // the 40 x 30 frame shows whole and unbinned, in FITS order.
        if (i % 7 == 3)
            QVERIFY(std::isnan(cells[size_t(i)]));
        else
            QCOMPARE(cells[size_t(i)], double(i));
    }
}

void tst_Frame::tilesBeyondTheirPixelType_data()
{
    QTest::addColumn<QString>("compression");
    QTest::newRow("PLIO_1") << "PLIO";
    QTest::newRow("HCOMPRESS_1") << "HCOMPRESS";
}

void tst_Frame::tilesBeyondTheirPixelType()
{
    // Tiles that code whole numbers of 32 bits under a header saying 16: they decode to
    // values no 16-bit pixel holds, which the frame keeps as they are, as the converter does.
    QFETCH(QString, compression);
    const QString path = dir_.filePath(QStringLiteral("beyond.fits"));
    std::vector<int> stored(1200);
    for (int i = 0; i < 1200; ++i)
        stored[size_t(i)] = i * 100;
    QVERIFY(writeCompressed(path, qPrintable(compression), LONG_IMG, 40, 30, TINT, stored));
    QVERIFY(editBytes(path, [](QByteArray& bytes) {
        const QByteArray card = QByteArray("ZBITPIX =                   32");
        const qsizetype at = bytes.indexOf(card);
        // Old and new card have the same length, as editBytes() needs. The pixels keep their
        // 32-bit coding and just the header's claim changes.
        bytes.replace(at, card.size(), QByteArray("ZBITPIX =                   16"));
        return at > 0;
    }));

    const Frame frame(path.toStdString());
    QVERIFY(frame.held());
    QCOMPARE(frame.values().min, 0.0);
    QCOMPARE(frame.values().max, 119900.0);
    // All the values are whole, but 119900 is above 65535, so they aren't counts.
    QVERIFY(!frame.values().counts);
    const FrameView view(40, 30);
    const std::vector<double> cells = frame.cells(view.window());
    for (int i = 0; i < 1200; ++i)
        QCOMPARE(cells[size_t(i)], double(i * 100));
    QCOMPARE(frame.cellValue(view.window(), 39, 29, cells), 119900.0);
}

void tst_Frame::compressedKeywordCfitsioCannotRead()
{
    // A tile-compressed image's BLANK that is no number: CFITSIO, reading it as one while it
    // opens the image, overran a buffer of its own.
    const QString path = dir_.filePath(QStringLiteral("blank.fits"));
    QVERIFY(writeCompressed(path, "R", LONG_IMG, 8, 6, TINT, std::vector<int>(48, 7)));
    QVERIFY(editBytes(path, [](QByteArray& bytes) {
        // The compressed image's header starts after the first 2880-byte block, which is the empty
        // primary header. Cards are then stepped through 80 bytes at a time until END.
        qsizetype end = 2880;
        while (end < bytes.size() && !bytes.mid(end, 80).startsWith("END     "))
            end += 80;
        const QByteArray blank = ("BLANK   =        " + QByteArray(50, '\x14') + "   -1").leftJustified(80, ' ');
        // The new card takes END's place and END moves into the blank card behind it, so 160 bytes
        // are replaced by 160 and nothing after them shifts.
        bytes.replace(end, 160, blank + QByteArray("END").leftJustified(80, ' '));
        // END and the blank card have to lie in the header's first block. If END were its last
        // card, these 160 bytes would run into the data.
        return end + 160 <= 2 * 2880;
    }));
    try {
        const Frame frame(path.toStdString());
        QFAIL("read a frame");
    } catch (const InputError& error) {
        QVERIFY2(QByteArray(error.what()).startsWith("HDU 1: BLANK = \x14"), error.what());
        QVERIFY2(QByteArray(error.what()).endsWith(" is not a whole number"), error.what());
    }
}

void tst_Frame::scalingReadAsCfitsioReadsIt()
{
    // A BSCALE card whose "=" stands further along than FITS puts it: CFITSIO scales by it,
    // and so must the frame held as its stored values.
    const QString path = dir_.filePath(QStringLiteral("lateequals.fits"));
    QVERIFY(writeFitsFrame(path, frameOf(16, 6, 4, [](long x, long y) { return double(x + 10 * y); })));
    QVERIFY(editBytes(path, [](QByteArray& bytes) {
        qsizetype end = 0;
        while (end < 2880 && !bytes.mid(end, 80).startsWith("END     "))
            end += 80;
        // The equals sign comes in column 13 instead of 9. As in the BLANK test, END moves on by
        // one card and the file keeps its length.
        bytes.replace(end, 160, QByteArray("BSCALE      =                   16").leftJustified(80, ' ')
                                    + QByteArray("END").leftJustified(80, ' '));
        return end + 160 <= 2880;
    }));
    const Frame held(path.toStdString());
    const Frame reRead(path.toStdString(), 0);
    QVERIFY(held.held());
    const FrameView view(6, 4);
    // Pixel (1, 1) is stored as 1 + 10 = 11. The largest is (6, 4) with 46, so a frame that missed
    // the key would show 11 and 46 instead of 176 and 736.
    QCOMPARE(reRead.cells(view.window()).front(), 16.0 * 11);
    QCOMPARE(held.cells(view.window()), reRead.cells(view.window()));
    QCOMPARE(held.values().max, 16.0 * 46);
}

void tst_Frame::quantizedTilesHeldAsRead_data()
{
    QTest::addColumn<QString>("compression");
    QTest::newRow("RICE_1") << "RICE";
    QTest::newRow("HCOMPRESS_1") << "HCOMPRESS";
}

void tst_Frame::quantizedTilesHeldAsRead()
{
    // Float tiles kept as scaled whole numbers decode to values between single-precision
    // numbers: held, they must stay what the converter reads.
    QFETCH(QString, compression);
    const QString path = dir_.filePath(QStringLiteral("quantized.fits"));
    std::vector<float> values(64 * 48);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(std::sin(double(i)) * 1000 + 3.7);
    QVERIFY(writeCompressed(path, qPrintable(compression), FLOAT_IMG, 64, 48, TFLOAT, values));

    const Frame held(path.toStdString());
    const Frame reRead(path.toStdString(), 0);
    QVERIFY(held.held());
    QVERIFY(!reRead.held());
    const FrameView view(64, 48);
    const std::vector<double> heldCells = held.cells(view.window());
    // The comparison is exact, with no tolerance. Comparing whole vectors works here because the
    // frame has no blanks, as a NaN would make them unequal.
    QVERIFY(heldCells == reRead.cells(view.window()));
    QCOMPARE(held.values().min, reRead.values().min);
    QCOMPARE(held.values().max, reRead.values().max);
}

void tst_Frame::fileWithoutItsLastPadding_data()
{
    QTest::addColumn<qlonglong>("heldPixels");
    QTest::newRow("held") << Frame::mostHeldPixels;
    // With zero pixels allowed in memory the frame reads window by window from the start. In the
    // row before, holding is allowed, and the short file has to bring it to the same state.
    QTest::newRow("not held") << 0LL;
}

void tst_Frame::fileWithoutItsLastPadding()
{
    // The last block cut short after the data: the rows CFITSIO can read open as the
    // converter reads them; the last ones cannot be read, by the converter either.
    QFETCH(qlonglong, heldPixels);
    const QString path = dir_.filePath(QStringLiteral("unpadded.fits"));
    QVERIFY(writeFitsFrame(path, frameOf(-32, 600, 500, [](long x, long y) { return named(x, y); })));
    // 1200000 bytes of data fill 416 blocks of 2880 bytes and part of another. The file is cut
    // right behind the last pixel, so what is missing is padding, but the last block is no longer
    // complete.
    QVERIFY(QFile::resize(path, 2880 + 600 * 500 * 4));
    Frame frame(path.toStdString(), heldPixels);
    QVERIFY(!frame.held());
    QCOMPARE(frame.values().min, named(1, 1));
    const FrameView view(600, 500);
    const std::vector<double> cells = frame.cells(view.window());
    // The centred window covers rows 130 to 371, well before the last block, so it reads normally.
    QCOMPARE(cells.front(), named(view.window().left, view.window().bottom));
    FrameView top = view;
    // The pan is held at corner row 500 - 242 + 1 = 259, so the window reaches row 500. The
    // incomplete block starts 120 pixels into that row, and the window's columns 113 to 487 run
    // into it.
    QVERIFY(top.pan(0, gridHeight));
    QVERIFY_THROWS_EXCEPTION(InputError, frame.cells(top.window()));
}

void tst_Frame::rereadOnlyTheSameFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");  // empty: read again
    QTest::newRow("untouched") << "none" << "";
    QTest::newRow("8-bit in its place, same shape")
        << "8-bit" << "its size (20160 bytes, now 11520 bytes) and its header changed since it was opened";
    QTest::newRow("another header, same size") << "header" << "its header changed since it was opened";
    QTest::newRow("touched") << "touched" << "its modification time changed since it was opened";
    // For a missing file the reason names the size, now 0, and the time, but not the header.
    QTest::newRow("gone") << "removed" << "its size (20160 bytes, now 0 bytes) and its modification time changed "
                                          "since it was opened";
}

void tst_Frame::rereadOnlyTheSameFile()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    const QString path = dir_.filePath(QStringLiteral("reread.fits"));
    FitsFrame camera = frameOf(16, 100, 80, [](long x, long y) { return double(x + y); });
    camera.keys = {{"BZERO", 32768.0}};
    QVERIFY(writeFitsFrame(path, camera));
    const auto modified = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.fileTime(QFileDevice::FileModificationTime) : QDateTime();
    };
    // The file has to be open for writing before Qt can set its time.
    const auto setModified = [&](const QDateTime& time) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    // A whole second, which the rewritten file can be given back exactly.
    const QDateTime opened = QDateTime::fromSecsSinceEpoch(modified().toSecsSinceEpoch() - 60);
    QVERIFY(setModified(opened));
    const Frame frame(path.toStdString(), 0);  // held by nothing: read again for every window
    QVERIFY(!frame.held());

    if (change == QLatin1String("8-bit")) {
        QVERIFY(writeFitsFrame(path, frameOf(8, 100, 80, [](long x, long y) { return double(x + y); })));
        QVERIFY(setModified(opened));
    } else if (change == QLatin1String("header")) {
        // Another BZERO in the same place leaves size and time as they were, yet every value would
        // shift by 32768. Nothing but the header comparison can notice it.
        camera.keys = {{"BZERO", 0.0}};
        QVERIFY(writeFitsFrame(path, camera));
        QVERIFY(setModified(opened));
    } else if (change == QLatin1String("touched")) {
        QVERIFY(setModified(opened.addSecs(3600)));
    } else if (change == QLatin1String("removed")) {
        QVERIFY(QFile::remove(path));
    }
    const FrameView view(100, 80);
    try {
        const std::vector<double> cells = frame.cells(view.window());
        QVERIFY2(reason.isEmpty(), "read a changed file");
        // The cell is pixel (1, 1): stored 2, plus the BZERO of 32768.
        QCOMPARE(cells[0], 32770.0);
    } catch (const FileChanged& error) {
        // The change is reported when pixels are asked for, not on opening. An untouched file that
        // raised it would fail here too, as its reason is empty.
        QCOMPARE(QString::fromStdString(error.what()), reason);
    }
}

void tst_Frame::unreadableFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QByteArray header = QByteArray("SIMPLE  =                    T").leftJustified(80, ' ');
    QTest::newRow("a header card alone") << header << "not a FITS file";
    QTest::newRow("empty") << QByteArray() << "not a FITS file";
    // Sizes whose product wraps: the data CFITSIO places from them would seem to fit.
    const auto image = [&](const QByteArray& width, const QByteArray& height, const QByteArray& more = {}) {
        QByteArray cards = header;
        for (const QByteArray& card : {QByteArray("BITPIX  =                    8"),
                 QByteArray("NAXIS   =                    2"), "NAXIS1  = " + width.rightJustified(20, ' '),
                 "NAXIS2  = " + height.rightJustified(20, ' ')})
            cards += card.leftJustified(80, ' ');
        return (cards + more + QByteArray("END").leftJustified(80, ' ')).leftJustified(2880, ' ').leftJustified(2 * 2880, '\0');
    };
    // CFITSIO applies the last, a reader of the header may take the first.
    QTest::newRow("BZERO twice")
        << image("6", "4", QByteArray("BZERO   =                  0.0").leftJustified(80, ' ')
                               + QByteArray("BZERO   =                 -20.").leftJustified(80, ' '))
        << "HDU 0: BZERO appears more than once";
    // Twice 2^63 - 1 is 2^64 - 2, which a signed 64-bit count would hold as -2. Compared with the
    // file's length, such a size would pass.
    QTest::newRow("a row of 2^63 - 1 pixels, two rows")
        << image("9223372036854775807", "2") << "HDU 0: its sizes (NAXISn) multiply beyond any count";
    QTest::newRow("a row of 2^63 - 1 pixels")
        << image("9223372036854775807", "1") << "HDU 0: the file ends before its data does";
    QTest::newRow("10^12 x 10^12 pixels")
        << image("1000000000000", "1000000000000") << "HDU 0: the file ends before its data does";
}

void tst_Frame::unreadableFrames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = dir_.filePath(QStringLiteral("bad.fits"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what QFile still buffers. Frame opens the file by its name and would
    // otherwise find it short.
    file.close();
    try {
        const Frame frame(path.toStdString());
        // QFAIL records the failure and returns from the test, so a frame that opens doesn't reach
        // the check of the message.
        QFAIL("read a frame");
    } catch (const InputError& error) {
        QCOMPARE(QString::fromStdString(error.what()), reason);
    }
}

namespace {

// HDU 0 a header alone, 1 a 4 x 3 x 2 cube "SCI", 2 a 1-D image, 3 a 2 x 2 image "O'NEIL",
// 4 a header alone. Each pixel's value names its HDU, plane and place.
QString writeSeveralHdus(const QTemporaryDir& dir)
{
    // FitsFrame entries become HDUs in the order of the list at the end, and the tests below name
    // them by that number. A new one belongs after the others, or the numbers in both tests move.
    FitsFrame empty;
    empty.bitpix = 8;
    FitsFrame cube;
    cube.bitpix = -32;
    cube.width = 4;
    cube.height = 3;
    cube.moreAxes = {2};
    for (long plane = 1; plane <= 2; ++plane)
        for (long y = 1; y <= 3; ++y)
            for (long x = 1; x <= 4; ++x)
                cube.stored.push_back(double(100 * plane + 10 * y + x));
    cube.keys = {{"EXTNAME", std::string("SCI")}};
    FitsFrame line;
    line.bitpix = 16;
    line.width = 5;
    line.stored = {1, 2, 3, 4, 5};
    FitsFrame square = frameOf(16, 2, 2, [](long x, long y) { return double(3000 + 10 * y + x); });
    // The quote in the name is there because FITS writes it doubled inside a string, and it has to
    // come back single.
    square.keys = {{"EXTNAME", std::string("O'NEIL")}};
    const QString path = dir.filePath(QStringLiteral("several.fits"));
    // An empty path stands for a failed write, and the callers test for it before they open
    // anything.
    return writeFitsFile(path, {empty, cube, line, square, empty}) ? path : QString();
}

}  // namespace

void tst_Frame::hduAndPlaneChosen_data()
{
    // Rows that can't open have NaN as `first`, and their `facts` column then holds the exact
    // error text. With -1 the choice stays unset, and HDU 0, a header alone, is passed over for
    // HDU 1.
    QTest::addColumn<int>("hdu");          // -1: none chosen
    QTest::addColumn<long long>("plane");  // 0: none chosen
    QTest::addColumn<double>("first");     // pixel (1, 1), or NaN when it cannot open
    QTest::addColumn<QString>("facts");    // or the error, in crescent-fits2dat's words
    QTest::newRow("the first image") << -1 << 0LL << 111.0
                                     << "HDU 1 (SCI), plane 1 of 2, frame 4 x 3, bin 1, window 1,1 to 4,3";
    QTest::newRow("its second plane") << 1 << 2LL << 211.0
                                      << "HDU 1 (SCI), plane 2 of 2, frame 4 x 3, bin 1, window 1,1 to 4,3";
    QTest::newRow("a quoted name") << 3 << 0LL << 3011.0 << "HDU 3 (O'NEIL), frame 2 x 2, bin 1, window 1,1 to 2,2";
    QTest::newRow("no such plane") << 1 << 3LL << blank << "has 2 planes; there is no plane 3";
    // A flat image counts as having one plane, so asking for plane 1 would be valid and 2 is the
    // first that isn't.
    QTest::newRow("a plane of a flat image") << 3 << 2LL << blank << "has 1 plane; there is no plane 2";
    QTest::newRow("no such HDU") << 7 << 0LL << blank << "has no HDU 7 (its HDUs are 0..4)";
    QTest::newRow("a header alone") << 0 << 0LL << blank << "HDU 0 holds no image data";
}

void tst_Frame::hduAndPlaneChosen()
{
    QFETCH(int, hdu);
    QFETCH(long long, plane);
    QFETCH(double, first);
    QFETCH(QString, facts);
    const QString path = writeSeveralHdus(dir_);
    QVERIFY(!path.isEmpty());
    FrameChoice choice;
    // Fields are set only when the row names a value, so that the choice's own defaults are tested
    // as well.
    if (hdu >= 0)
        choice.hdu = hdu;
    if (plane > 0)
        choice.plane = plane;
    try {
        // Opening goes in two steps: the header first, with the HDU and plane settled, and the
        // pixels after that. An error from either one ends in the handler below.
        std::unique_ptr<Frame> frame = Frame::header(path.toStdString(), choice);
        frame->readPixels();
        // Reached when the frame opened. If the row expected an error, `first` is NaN and the test
        // fails here.
        QVERIFY(!std::isnan(first));
        const FrameView view(frame->width(), frame->height());
        QCOMPARE(frame->cells(view.window()).front(), first);
        QCOMPARE(QString::fromStdString(factsText(frameFacts(*frame, view.window()))), facts);
    } catch (const InputError& error) {
        QVERIFY2(std::isnan(first), error.what());
        QCOMPARE(QString::fromStdString(error.what()), facts);
    }
}

void tst_Frame::neighbourHdusPassOverWhatShowsNothing()
{
    const QString path = writeSeveralHdus(dir_);
    QVERIFY(!path.isEmpty());
    // The cube is opened at plane 2 so that it can be seen later that a neighbour starts at plane
    // 1. No pixels are read in this test: moving between HDUs works on headers alone.
    const std::unique_ptr<Frame> cube = Frame::header(path.toStdString(), {1, 2});
    const std::unique_ptr<Frame> next = cube->neighbourHdu(1);  // past the 1-D image
    QVERIFY(next);
    QCOMPARE(next->hdu(), 3);
    QCOMPARE(next->plane(), 1LL);
    // A null pointer means that no HDU in that direction has anything to show, and the search
    // doesn't wrap round to the other end.
    QVERIFY(!next->neighbourHdu(1));  // HDU 4 is a header alone
    const std::unique_ptr<Frame> previous = next->neighbourHdu(-1);
    QVERIFY(previous);
    QCOMPARE(previous->hdu(), 1);
    QCOMPARE(previous->plane(), 1LL);
    QVERIFY(!previous->neighbourHdu(-1));
    // The argument is the plane's number and not a step: from plane 2 a step of 1 would ask for
    // plane 3, which the cube doesn't have.
    QCOMPARE(cube->otherPlane(1)->plane(), 1LL);
}

// Gives the test a main() with a QCoreApplication and no GUI, so it runs without a display. The
// moc file is included below because the class with Q_OBJECT is defined in this source and not in
// a header.
QTEST_GUILESS_MAIN(tst_Frame)
#include "tst_frame.moc"
