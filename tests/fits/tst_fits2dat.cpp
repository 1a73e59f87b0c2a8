// crescent-fits2dat end to end: FITS files written through CFITSIO, the real converter
// run on them, its output loaded with Crescent's own loader.
#include "image/imageloader.h"

#include <fitsio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace crescent;

namespace {

// A cell the loader skipped keeps this value, so firstDifference can tell a missing cell from a
// wrong one. Test images must not expect -7 inside their own area, or a skipped cell there would
// go unnoticed.
constexpr double untouched = -7;  // what the grid holds where the output does not reach
// Used for stored pixels and not for expected ones: NaN compares unequal even to itself, so
// firstDifference would report a cell that was meant to hold it.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// One HDU as it is to be written: `stored` are the values as the file holds them (first
// axis fastest, bottom row first), before BSCALE and BZERO.
struct Hdu {
    // The FITS code: 8, 16, 32 and 64 are integers, -32 and -64 are floats. Its default together
    // with empty axes makes a plain Hdu{} a header with no data, which the tests use as an empty
    // primary HDU.
    int bitpix = 16;
    // In FITS order, so the width comes first: a cube of 3 planes, each 5 wide and 4 high, is {5,
    // 4, 3}.
    std::vector<long> axes;  // none: a header without data
    std::vector<double> stored;
    // A pixel's real value is bzero + bscale * stored. writeFits leaves both keywords out of the
    // header while they are at 1 and 0.
    double bscale = 1;
    double bzero = 0;
    // Optional because 0 is a legal BLANK value, so no number could stand for its absence here.
    std::optional<long long> blank;
    bool table = false;
    int compression = 0;     // a CFITSIO compression type; 0: none
    std::vector<long> tile;  // the tiles' sizes; empty: CFITSIO's
};

// Compressed images take their pixels only in their own type.
template <typename Pixel>
void writePixels(fitsfile* file, int type, const std::vector<double>& stored, int* status)
{
    // Each double is converted to Pixel one by one. The stored values must lie within Pixel's
    // range, since converting a double beyond an integer type's range is undefined behaviour.
    std::vector<Pixel> pixels(stored.begin(), stored.end());
    // Counting of elements starts at 1, and the pixels go into the HDU that was created last, so
    // fits_create_img has to come first.
    fits_write_img(file, type, 1, LONGLONG(pixels.size()), pixels.data(), status);
}

// Writes the HDUs in the order given. CFITSIO calls do nothing once the status passed to them is
// above 0, so the first failure carries through to the end and one check there covers the whole
// sequence.
bool writeFits(const QString& path, const std::vector<Hdu>& hdus)
{
    fitsfile* file = nullptr;
    int status = 0;
    // The diskfile variant takes the name literally, without CFITSIO's extended syntax for
    // brackets and prefixes. It fails if the file exists, so each call needs a name not yet used
    // in its folder.
    fits_create_diskfile(&file, QFile::encodeName(path).constData(), &status);
    for (const Hdu& hdu : hdus) {
        if (hdu.table) {
            // CFITSIO takes these as pointers to non-const char, so string literals cannot be
            // passed directly. The table gets one column of doubles and no rows, enough to make an
            // HDU that is not an image.
            char name[] = "FLUX", format[] = "1D";
            char* names[] = {name};
            char* formats[] = {format};
            fits_create_tbl(file, BINARY_TBL, 0, 1, names, formats, nullptr, nullptr, &status);
            // The rest of the loop body deals with image keywords and pixels, none of which apply
            // to a table.
            continue;
        }
        std::vector<long> axes = hdu.axes;
        // The setting stays with the open file, so it is made for each image, and 0 turns off what
        // an earlier HDU asked for. It must come before fits_create_img, which decides there
        // whether to make a plain image or a compressed one.
        fits_set_compression_type(file, hdu.compression, &status);
        if (!hdu.tile.empty()) {
            std::vector<long> tile = hdu.tile;
            // Tile sizes also have to be known before the image is created. The copy above is
            // needed because the call takes a non-const pointer.
            fits_set_tile_dim(file, int(tile.size()), tile.data(), &status);
        }
        fits_create_img(file, hdu.bitpix, int(axes.size()), axes.data(), &status);
        // Written only when they change something, so most test files have neither keyword.
        // impossibleScaling relies on this: setCard then adds the one it wants before END.
        if (hdu.bscale != 1 || hdu.bzero != 0) {
            double bscale = hdu.bscale, bzero = hdu.bzero;
            fits_write_key(file, TDOUBLE, "BSCALE", &bscale, nullptr, &status);
            fits_write_key(file, TDOUBLE, "BZERO", &bzero, nullptr, &status);
        }
        if (hdu.blank) {
            long long blank = *hdu.blank;
            fits_write_key(file, TLONGLONG, "BLANK", &blank, nullptr, &status);
        }
        if (!hdu.stored.empty()) {
            // Without this, CFITSIO would undo the header's scaling on the way in: with BZERO
            // 32768, a value of 0 would be stored as -32768. The call changes the scaling in
            // memory only; the keywords stay in the header for the converter to find.
            fits_set_bscale(file, 1, 0, &status);  // write the stored values as they are
            // The default case serves -64, the one remaining FITS pixel type.
            switch (hdu.bitpix) {
            case 8: writePixels<unsigned char>(file, TBYTE, hdu.stored, &status); break;
            case 16: writePixels<short>(file, TSHORT, hdu.stored, &status); break;
            case 32: writePixels<int>(file, TINT, hdu.stored, &status); break;
            case 64: writePixels<LONGLONG>(file, TLONGLONG, hdu.stored, &status); break;
            case -32: writePixels<float>(file, TFLOAT, hdu.stored, &status); break;
            default: writePixels<double>(file, TDOUBLE, hdu.stored, &status); break;
            }
        }
    }
    // Closing flushes what CFITSIO still holds in its buffers, so a write can fail as late as
    // here. The status is therefore judged after the close.
    fits_close_file(file, &status);
    return status == 0;
}

// Takes any number of axes, which the cube and the 1-D image need; image() is the two-axis
// shorthand. The number of stored values should be the product of the axes.
Hdu withData(int bitpix, const std::vector<long>& axes, const std::vector<double>& stored)
{
    Hdu hdu;
    hdu.bitpix = bitpix;
    hdu.axes = axes;
    hdu.stored = stored;
    return hdu;
}

Hdu image(int bitpix, long width, long height, const std::vector<double>& stored)
{
    return withData(bitpix, {width, height}, stored);
}

// The pixels follow a pattern that a wrong tile order or a shifted row would break: 0, 37, 74,
// 111, 148, 185, 22 and so on. All lie within 0..199, so they fit even 8-bit pixels. A compressed
// image is stored as a binary table, so it becomes HDU 1 behind an empty primary.
Hdu compressed(int bitpix, long width, long height, int compression, const std::vector<long>& tile = {})
{
    std::vector<double> stored;
    for (long i = 0; i < width * height; ++i)
        stored.push_back(double((i * 37) % 200));
    Hdu hdu = image(bitpix, width, height, stored);
    hdu.compression = compression;
    hdu.tile = tile;
    return hdu;
}

// Sets a keyword in the header of HDU `hdu` (0 is the primary) to `value` as a file's bytes
// would hold it, replacing its card or adding one before END; `twice` adds it even when it
// is there. CFITSIO itself refuses to write such values, and divides by a tile size of 0 as
// soon as it rereads the header.
bool setCard(const QString& path, int hdu, const QByteArray& keyword, const QByteArray& value, bool twice = false)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // The value ends in column 30, where FITS puts fixed-format numbers. Padding does not cut
    // longer text, so a value may have at most 70 characters: 8 for the keyword, 2 for the equals
    // sign and space, and 70 more fill the 80 exactly.
    const QByteArray card = (keyword.leftJustified(8, ' ') + "= " + value.rightJustified(20, ' ')).leftJustified(80, ' ');
    // The number of END cards passed so far, which is the index of the header being read. It
    // already moves on at END, so the data after header 0 is stepped through with the count at 1.
    qsizetype header = 0;
    // Steps through data as well as headers. Both are padded to blocks of 2880 bytes, which is 36
    // cards, so a step of 80 meets the start of each later header exactly.
    for (qsizetype at = 0; at + 80 <= bytes.size(); at += 80) {
        const QByteArray name = bytes.mid(at, 8);
        // With `twice` this branch is skipped, so the loop runs on to END and adds a second card
        // beside the first. The check for the equals sign leaves out cards that have the name but
        // no value.
        if (header == hdu && !twice && name == keyword.leftJustified(8, ' ') && bytes.mid(at + 8, 2) == "= ") {
            bytes.replace(at, 80, card);
            break;
        }
        // The increment runs only for an END card, because the name is tested first, and the
        // comparison uses the count from before it. So the branch is taken at the END that closes
        // the wanted header.
        if (name == "END     " && header++ == hdu) {
            // END is the 36th card of its block, at offset 2800. Another card would need a new
            // block and would push the data along.
            if (at % 2880 == 2880 - 80)
                return false;  // no room before the block ends
            // The new card takes END's place and END moves onto the blank padding card after it:
            // 160 bytes replace 160. The file keeps its length and the data its offset.
            bytes.replace(at, 160, card + bytes.mid(at, 80));
            break;
        }
    }
    // readAll left the position at the end, so the rewrite has to go back first. Both kinds of
    // change keep the length, so no truncation is needed and the byte count shows whether
    // everything was written.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

Hdu table()
{
    Hdu hdu;
    hdu.table = true;
    return hdu;
}

struct Run {
    // Stays -1 when the converter did not start, crashed or ran out of time. The tests expect 0, 1
    // or 2 from it, so such a run cannot pass for an ordinary refusal.
    int exitCode = -1;
    QString out;
    QString err;
};

// `heapFill`: a byte glibc fills fresh memory with (MALLOC_PERTURB_), 0 for none.
Run runConverter(const QString& folder, const QStringList& arguments, int heapFill = 0)
{
    QProcess process;
    // The tests pass bare file names, and the messages they compare repeat those names. Running
    // inside the folder keeps the temporary path out of the expected texts.
    process.setWorkingDirectory(folder);
    if (heapFill != 0) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set for the child process alone, since glibc reads the variable when a program starts.
        // The rest of the environment is copied, so that nothing else differs between a plain run
        // and a filled one.
        environment.insert("MALLOC_PERTURB_", QString::number(heapFill));
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(CRESCENT_FITS2DAT), arguments);
    Run run;
    // False both when the program could not be started and when a minute has passed. In either
    // case the untouched Run is returned, and a converter still running is killed as `process` is
    // destroyed.
    if (!process.waitForFinished(60000))
        return run;
    // After a crash exitCode() has no useful meaning, so it is replaced by -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// ImageLoader reports to a Progress object, and these tests have nothing to show, so the reports
// are dropped.
class NoProgress : public ImageLoader::Progress {
public:
    void reached(std::int64_t, std::int64_t) override {}
};

// A missing file and an empty one give the same result. Comparing it with a non-empty text
// therefore also checks that the file exists.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The output as Crescent loads it into a grid that held `untouched` everywhere.
ImageGrid loaded(const QString& path)
{
    // The loader gets a view of these bytes and not a copy, so they are held in a local that lives
    // until read() has returned.
    const QByteArray text = contents(path);
    ImageGrid grid;
    grid.fill(untouched);
    NoProgress progress;
    ImageLoader loader(grid, progress);
    loader.read(std::string_view(text.constData(), std::size_t(text.size())));
    return grid;
}

// The first cell where `grid` differs from a width x height image whose FITS pixel (x, y),
// 1-based from the lower left, is `expected(x, y)`, with `untouched` outside it.
template <typename Expected>
QString firstDifference(const ImageGrid& grid, int width, int height, Expected expected)
{
    // Runs over the whole grid and not just the image, so a converter that writes too many rows or
    // columns is caught too.
    for (int row = 0; row < gridHeight; ++row) {
        for (int column = 0; column < gridWidth; ++column) {
            const bool inside = column < width && row < height;
            // Grid row 0 is the top line while FITS counts rows from the bottom, hence height -
            // row. For a 3 x 2 image, grid row 0 asks for y = 2 and row 1 for y = 1.
            const double want = inside ? expected(column + 1, height - row) : untouched;
            // Compared exactly, without tolerance: the converter's text must bring back the very
            // same number. The 17 digits in the message are enough to tell any two doubles apart.
            if (grid.at(column, row) != want)
                return QStringLiteral("cell %1, %2 holds %3, not %4")
                    .arg(column).arg(row).arg(grid.at(column, row), 0, 'g', 17).arg(want, 0, 'g', 17);
        }
    }
    // An empty text means no difference. Callers check isEmpty() and otherwise print the text as
    // the reason for the failure.
    return {};
}

// Hidden files are included so that a leftover temporary file shows up, and sorting by name makes
// two lists comparable. Named pipes and sockets are not listed, as that would take QDir::System.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// Lets an Hdu travel as a test data column. The macro has to stand at global scope, so it comes
// after the unnamed namespace that defines the type.
Q_DECLARE_METATYPE(Hdu)

class tst_Fits2dat : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests in this order. A slot ending in _data is not a test
    // itself: it fills the table of rows, and its partner then runs once per row.
    void valuesOfEachPixelType_data();
    void valuesOfEachPixelType();
    void fieldText_data();
    void fieldText();
    void topRowFirstWithCrLf();
    void smallImageKeepsItsSizeAndOrientation();
    void cubePlanes_data();
    void cubePlanes();
    void windowAndBinning_data();
    void windowAndBinning();
    void binningSkipsBlankPixels();
    void scaleOntoCounts_data();
    void scaleOntoCounts();
    void imageHduChoice_data();
    void imageHduChoice();
    void outputNames_data();
    void outputNames();
    void forceReplacesOutput();
    void forceReplacesTheLinkNotItsTarget_data();
    void forceReplacesTheLinkNotItsTarget();
    void outputThatIsNoFileIsKept_data();
    void outputThatIsNoFileIsKept();
    void standardOutput_data();
    void standardOutput();
    void valuesOutsideTheCounts_data();
    void valuesOutsideTheCounts();
    void compressedImages_data();
    void compressedImages();
    void hostileCompressedHeaders_data();
    void hostileCompressedHeaders();
    void impossibleScaling_data();
    void impossibleScaling();
    void hostileFilesGiveTheirOwnPixels();
    void badInputs_data();
    void badInputs();
    void helpAndVersion();
};

void tst_Fits2dat::valuesOfEachPixelType_data()
{
    QTest::addColumn<int>("bitpix");
    QTest::addColumn<double>("bscale");
    QTest::addColumn<double>("bzero");
    QTest::addColumn<qlonglong>("blank");  // 0: no BLANK keyword
    QTest::addColumn<std::vector<double>>("stored");
    QTest::addColumn<std::vector<double>>("expected");  // 3 x 2, bottom row first
    QTest::addColumn<QString>("message");

    QTest::newRow("8-bit") << 8 << 1.0 << 0.0 << 0LL << std::vector<double>{0, 1, 2, 253, 254, 255}
                           << std::vector<double>{0, 1, 2, 253, 254, 255} << "3 x 2, 8-bit;";
    // This is how FITS holds unsigned 16-bit numbers: the signed value plus 32768, so -32768
    // stands for 0 and 32767 for 65535.
    QTest::newRow("16-bit, BZERO 32768") << 16 << 1.0 << 32768.0 << 0LL
        << std::vector<double>{-32768, -1, 0, 1, 1000, 32767}
        << std::vector<double>{0, 32767, 32768, 32769, 33768, 65535} << "3 x 2, 16-bit;";
    // The -998 beside the blanks makes sure that only the exact BLANK value is taken as blank, not
    // its neighbours.
    QTest::newRow("16-bit, BLANK") << 16 << 1.0 << 0.0 << -999LL << std::vector<double>{5, -999, 7, -998, -999, 9}
                                   << std::vector<double>{5, 0, 7, -998, 0, 9} << "2 blank pixels written as 0";
    // Halving and then subtracting 10 gives values with halves, such as 77 * 0.5 - 10 = 28.5. The
    // two ends of the 32-bit range show that the scaling is done in floating point, without
    // overflow or rounding to whole numbers.
    QTest::newRow("32-bit, BSCALE 0.5, BZERO -10") << 32 << 0.5 << -10.0 << 0LL
        << std::vector<double>{-2147483648.0, -3, 0, 1, 77, 2147483647}
        << std::vector<double>{-1073741834, -11.5, -10, -9.5, 28.5, 1073741813.5} << "3 x 2, 32-bit;";
    // 9007199254740992 is 2^53, up to which a double holds every whole number. The stored values
    // pass through doubles, so larger ones could not all be tested exactly.
    QTest::newRow("64-bit") << 64 << 1.0 << 0.0 << 0LL
        << std::vector<double>{-9007199254740992.0, -1, 0, 1, 1e15, 9007199254740992.0}
        << std::vector<double>{-9007199254740992.0, -1, 0, 1, 1e15, 9007199254740992.0} << "3 x 2, 64-bit;";
    // The f suffix matters: the expected number is the float nearest to 0.1 widened to double,
    // which is not the double 0.1. 1e-40f is subnormal as a float and must not be flushed to 0.
    QTest::newRow("32-bit float with NaNs") << -32 << 1.0 << 0.0 << 0LL
        << std::vector<double>{1.5, notANumber, -0.25, 0.1f, notANumber, 1e-40f}
        << std::vector<double>{1.5, 0, -0.25, 0.1f, 0, 1e-40f} << "2 blank pixels written as 0";
    QTest::newRow("64-bit float") << -64 << 1.0 << 0.0 << 0LL
        << std::vector<double>{0.1, 1.0 / 3, -1e-300, 5e-324, std::numeric_limits<double>::max(), 12345678.9}
        << std::vector<double>{0.1, 1.0 / 3, -1e-300, 5e-324, std::numeric_limits<double>::max(), 12345678.9}
        << "3 x 2, 64-bit float;";
}

void tst_Fits2dat::valuesOfEachPixelType()
{
    QFETCH(int, bitpix);
    QFETCH(double, bscale);
    QFETCH(double, bzero);
    QFETCH(qlonglong, blank);
    QFETCH(std::vector<double>, stored);
    QFETCH(std::vector<double>, expected);
    QFETCH(QString, message);
    QTemporaryDir folder;
    Hdu hdu = image(bitpix, 3, 2, stored);
    hdu.bscale = bscale;
    hdu.bzero = bzero;
    // In the table 0 stands for no BLANK keyword, so no row here can test a BLANK of 0.
    if (blank != 0)
        hdu.blank = blank;
    QVERIFY(writeFits(folder.filePath("pixels.fits"), {hdu}));

    const Run run = runConverter(folder.path(), {"pixels.fits"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    const ImageGrid grid = loaded(folder.filePath("pixels.dat"));
    // `expected` runs like the stored pixels, with the bottom row first, so FITS pixel (1, 2) of
    // the three columns is at index 3.
    const QString difference = firstDifference(grid, 3, 2, [&](int x, int y) { return expected[std::size_t((y - 1) * 3 + x - 1)]; });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_Fits2dat::fieldText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<double>("loadedAs");
    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("count") << 65535.0 << QByteArray("65535") << 65535.0;
    // The shortest form would be 1e+08. This row and the next pin down that whole numbers of this
    // size keep all their digits, while the 1e20 row shows that larger ones do use an exponent.
    QTest::newRow("whole number written plainly") << 100000000.0 << QByteArray("100000000") << 100000000.0;
    QTest::newRow("large whole number") << 1e18 << QByteArray("1000000000000000000") << 1e18;
    QTest::newRow("negative zero") << -0.0 << QByteArray("0") << 0.0;
    QTest::newRow("shortest decimal") << 0.1 << QByteArray("0.1") << 0.1;
    QTest::newRow("small, exponent form") << -1.5e-7 << QByteArray("-1.5e-07") << -1.5e-7;
    QTest::newRow("large, exponent form") << 1e20 << QByteArray("1e+20") << 1e20;
    QTest::newRow("smallest subnormal") << 5e-324 << QByteArray("5e-324") << 5e-324;
    // The text format gets no infinity; the largest finite double with the same sign stands in for
    // it, and that is also what the loader must read back.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("1.7976931348623157e+308") << largest;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << QByteArray("-1.7976931348623157e+308")
                                    << -largest;
}

// The exact text of a 1 x 1 image, and that the loader reads it back to the same number.
void tst_Fits2dat::fieldText()
{
    QFETCH(double, value);
    QFETCH(QByteArray, field);
    QFETCH(double, loadedAs);
    QTemporaryDir folder;
    QVERIFY(writeFits(folder.filePath("one.fits"), {image(-64, 1, 1, {value})}));

    const Run run = runConverter(folder.path(), {"one.fits"});
    QCOMPARE(run.exitCode, 0);
    // The whole file is compared, so a trailing tab, an extra line or a bare line feed would fail
    // as well.
    QCOMPARE(contents(folder.filePath("one.dat")), field + "\r\n");
    QCOMPARE(loaded(folder.filePath("one.dat")).at(0, 0), loadedAs);
    // Works in both directions: the note has to appear for the two infinite rows and has to be
    // absent from all the others.
    QCOMPARE(run.err.contains("1 infinite pixel written as the largest finite number"), std::isinf(value));
}

void tst_Fits2dat::topRowFirstWithCrLf()
{
    QTemporaryDir folder;
    QVERIFY(writeFits(folder.filePath("rows.fits"), {image(16, 3, 2, {1, 2, 3, 4, 5, 6})}));
    QCOMPARE(runConverter(folder.path(), {"rows.fits"}).exitCode, 0);
    // Pixels 4, 5, 6 are the upper FITS row and come out as the first line. Columns are parted by
    // tabs, and the last line has its line end too.
    QCOMPARE(contents(folder.filePath("rows.dat")), QByteArray("4\t5\t6\r\n1\t2\t3\r\n"));
}

void tst_Fits2dat::smallImageKeepsItsSizeAndOrientation()
{
    QTemporaryDir folder;
    std::vector<double> stored;
    // Each pixel spells out its own position: 1001 is x = 1, y = 10. Since x stays below 100, no
    // two pixels are equal, and a flip or transposition cannot go unseen.
    for (int y = 1; y <= 10; ++y)
        for (int x = 1; x <= 10; ++x)
            stored.push_back(100 * y + x);
    QVERIFY(writeFits(folder.filePath("small.fits"), {image(16, 10, 10, stored)}));

    const Run run = runConverter(folder.path(), {"small.fits"});
    QCOMPARE(run.exitCode, 0);
    // Comparing all of stderr also proves that no further note follows the summary line.
    QCOMPARE(run.err, QString("small.fits: 10 x 10, 16-bit; wrote all 10 x 10 to small.dat\n"));
    // FITS row 10 is the top line, so the pixel at FITS (1, 10) is the grid's (0, 0).
    const ImageGrid grid = loaded(folder.filePath("small.dat"));
    QCOMPARE(grid.at(0, 0), 1001.0);
    const QString difference = firstDifference(grid, 10, 10, [](int x, int y) { return 100.0 * y + x; });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_Fits2dat::cubePlanes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("plane");
    QTest::newRow("first by default") << QStringList() << 1;
    QTest::newRow("--plane 2") << QStringList{"--plane", "2"} << 2;
    QTest::newRow("--plane=3") << QStringList{"--plane=3"} << 3;
}

void tst_Fits2dat::cubePlanes()
{
    QFETCH(QStringList, options);
    QFETCH(int, plane);
    QTemporaryDir folder;
    std::vector<double> stored;
    // The plane goes into the thousands, the row into the tens and the column into the units, so
    // 2034 is plane 2, y = 3, x = 4. A wrong plane changes every pixel.
    for (int p = 1; p <= 3; ++p)
        for (int y = 1; y <= 4; ++y)
            for (int x = 1; x <= 5; ++x)
                stored.push_back(1000 * p + 10 * y + x);
    QVERIFY(writeFits(folder.filePath("cube.fits"), {withData(16, {5, 4, 3}, stored)}));

    const Run run = runConverter(folder.path(), options << "cube.fits");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString("cube.fits: 5 x 4 x 3, 16-bit; plane %1 of 3; wrote all 5 x 4 to cube.dat\n").arg(plane));
    const QString difference = firstDifference(loaded(folder.filePath("cube.dat")), 5, 4,
        [&](int x, int y) { return 1000.0 * plane + 10 * y + x; });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_Fits2dat::windowAndBinning_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("left");  // FITS pixel of the window's lower-left corner
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("bin");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("taken");

    // The margin is halved and rounded down, then 1 is added as FITS counts from 1. Horizontally
    // (2000 - 375) / 2 = 812.5 gives 813; vertically (1500 - 242) / 2 = 629 gives 630.
    QTest::newRow("centre") << QStringList() << 813 << 630 << 1 << gridWidth << gridHeight << "wrote the centre 375 x 242";
    QTest::newRow("corner 1,1") << QStringList{"--corner", "1,1"} << 1 << 1 << 1 << gridWidth << gridHeight
                                << "wrote 375 x 242 from corner 1,1";
    // The last corner from which a full window still fits: 2000 - 375 + 1 = 1626 and 1500 - 242 +
    // 1 = 1259.
    QTest::newRow("farthest corner") << QStringList{"--corner=1626,1259"} << 1626 << 1259 << 1 << gridWidth << gridHeight
                                     << "wrote 375 x 242 from corner 1626,1259";
    // Centring is counted in pixels of the original image, not in blocks: (2000 - 375 * 4) / 2 + 1
    // = 251. Centring in whole blocks would give 62 blocks, and so pixel 249.
    QTest::newRow("bin 4, centre") << QStringList{"--bin", "4"} << 251 << 267 << 4 << gridWidth << gridHeight
                                   << "binned 4 x 4 to 500 x 375; wrote the centre 375 x 242";
    // 250 x 187 blocks fit; the two rows left over at the top and bottom are dropped.
    QTest::newRow("bin 8, smaller than the grid") << QStringList{"--bin", "8"} << 1 << 3 << 8 << 250 << 187
                                                  << "binned 8 x 8 to 250 x 187; wrote the centre 250 x 187";
    // The corner is likewise given in original pixels: the first block starts at pixel 10,20, not
    // at block 10,20. Only whole blocks count, so 2000 / 3 makes 666 columns.
    QTest::newRow("bin 3 at a corner") << QStringList{"--bin", "3", "--corner", "10,20"} << 10 << 20 << 3 << gridWidth
                                       << gridHeight << "binned 3 x 3 to 666 x 500; wrote 375 x 242 from corner 10,20";
}

void tst_Fits2dat::windowAndBinning()
{
    QFETCH(QStringList, options);
    QFETCH(int, left);
    QFETCH(int, bottom);
    QFETCH(int, bin);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QString, taken);
    QTemporaryDir folder;
    constexpr long width = 2000, height = 1500;
    std::vector<double> stored;
    stored.reserve(std::size_t(width * height));
    // y stays below 10000, so x and y can both be read off a value. The largest, 20001500, is too
    // big for 16 bits, which is why the image is written as 32-bit.
    for (long y = 1; y <= height; ++y)
        for (long x = 1; x <= width; ++x)
            stored.push_back(10000.0 * x + y);
    QVERIFY(writeFits(folder.filePath("big.fits"), {image(32, width, height, stored)}));

    const Run run = runConverter(folder.path(), options << "big.fits");
    QCOMPARE(run.exitCode, 0);
    // Only the first line is compared, because many of these pixels exceed 65535 and a note about
    // them follows.
    QCOMPARE(run.err.section('\n', 0, 0), "big.fits: 2000 x 1500, 32-bit; " + taken + " to big.dat");
    // A block's mean of 10000 x + y is 10000 times its mean x plus its mean y.
    const double blockMiddle = (bin - 1) / 2.0;
    const QString difference = firstDifference(loaded(folder.filePath("big.dat")), columns, rows, [&](int x, int y) {
        // For bin 4 at the centre, the lower-left cell must hold 10000 * (251 + 1.5) + (267 + 1.5)
        // = 2525268.5.
        return 10000.0 * (left + (x - 1) * bin + blockMiddle) + (bottom + (y - 1) * bin + blockMiddle);
    });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_Fits2dat::binningSkipsBlankPixels()
{
    QTemporaryDir folder;
    // The left block holds 1, 3, 5 and a blank; the right one only blanks.
    QVERIFY(writeFits(folder.filePath("holes.fits"),
        {image(-32, 4, 2, {1, notANumber, notANumber, notANumber, 3, 5, notANumber, notANumber})}));

    const Run run = runConverter(folder.path(), {"--bin", "2", "holes.fits"});
    QCOMPARE(run.exitCode, 0);
    // The count is of blank output pixels, after binning: five input pixels are NaN, but only the
    // right block has nothing to average.
    QVERIFY2(run.err.contains("holes.fits: 1 blank pixel written as 0"), qPrintable(run.err));
    // The blank is left out of the count as well as the sum: (1 + 3 + 5) / 3 = 3. Taking it as 0
    // would give 9 / 4 = 2.25.
    QCOMPARE(contents(folder.filePath("holes.dat")), QByteArray("3\t0\r\n"));
}

void tst_Fits2dat::scaleOntoCounts_data()
{
    QTest::addColumn<int>("bitpix");
    QTest::addColumn<std::vector<double>>("stored");  // 4 x 2, bottom row first
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QByteArray>("text");
    // 250000 maps to 16383.75 and 500000 to the half 32767.5, which goes to the even 32768.
    QTest::newRow("a float image") << -32 << std::vector<double>{-5e5, 0, 250000, 500000, 1e6, 2e6, notANumber, 1}
                                   << "0,1e6" << QByteArray("65535\t65535\t0\t0\r\n0\t0\t16384\t32768\r\n");
    // The span is more than the largest double.
    const double largest = 1.7e308;
    // MAX - MIN would overflow to infinity, so the scaling cannot simply divide by it. Zero lies
    // halfway, at 32767.5, and goes to 32768; half of the largest value lies at three quarters,
    // 49151.25, and goes to 49151.
    QTest::newRow("the widest range")
        << -64 << std::vector<double>{-largest, largest, -largest, largest, 0, largest / 2, notANumber, -largest / 2}
        << "-1.7e308,1.7e308" << QByteArray("32768\t49151\t0\t16384\r\n0\t65535\t0\t65535\r\n");
}

void tst_Fits2dat::scaleOntoCounts()
{
    QFETCH(int, bitpix);
    QFETCH(std::vector<double>, stored);
    QFETCH(QString, scale);
    QFETCH(QByteArray, text);
    QTemporaryDir folder;
    QVERIFY(writeFits(folder.filePath("float.fits"), {image(bitpix, 4, 2, stored)}));

    const Run run = runConverter(folder.path(), {"--scale", scale, "float.fits"});
    QCOMPARE(run.exitCode, 0);
    // Each row holds a single NaN. Values clamped to 0, such as -5e5, also come out as 0 but must
    // not be counted as blank.
    QVERIFY2(run.err.contains("float.fits: 1 blank pixel written as 0"), qPrintable(run.err));
    QCOMPARE(contents(folder.filePath("float.dat")), text);
}

void tst_Fits2dat::imageHduChoice_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("first");  // the value of FITS pixel (1, 1)
    // HDUs are counted from 0, the primary. The empty primary is 0 and the table 1, so the default
    // choice has to pass over both and land on 2.
    QTest::newRow("first image with data") << QStringList() << "hdus.fits, HDU 2: 2 x 1, 16-bit" << 20.0;
    QTest::newRow("--hdu 3") << QStringList{"--hdu", "3"} << "hdus.fits, HDU 3: 2 x 1, 64-bit float" << 30.0;
}

void tst_Fits2dat::imageHduChoice()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QFETCH(double, first);
    QTemporaryDir folder;
    // An empty primary HDU, a table, then two images.
    QVERIFY(writeFits(folder.filePath("hdus.fits"),
        {Hdu{}, table(), image(16, 2, 1, {20, 21}), image(-64, 2, 1, {30, 31})}));

    const Run run = runConverter(folder.path(), options << "hdus.fits");
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    const QString difference =
        firstDifference(loaded(folder.filePath("hdus.dat")), 2, 1, [&](int x, int) { return first + x - 1; });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_Fits2dat::outputNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("output");
    QTest::newRow("extension replaced") << QStringList{"m51.fits"} << "m51.dat";
    QTest::newRow("no extension") << QStringList{"m51"} << "m51.dat";
    QTest::newRow("only the last extension") << QStringList{"m51.v2.fit"} << "m51.v2.dat";
    // Two steps: the compression suffix goes first, leaving m51.fits, and then the extension is
    // replaced. In the m51.gz row nothing is left to replace after the first step, and .dat is
    // added.
    QTest::newRow("gzipped") << QStringList{"m51.fits.gz"} << "m51.dat";
    QTest::newRow("fpacked") << QStringList{"m51.fits.fz"} << "m51.dat";
    QTest::newRow("gzipped, no extension before") << QStringList{"m51.gz"} << "m51.dat";
    QTest::newRow("given") << QStringList{"m51.fits", "out/picture.txt"} << "out/picture.txt";
}

void tst_Fits2dat::outputNames()
{
    QFETCH(QStringList, names);
    QFETCH(QString, output);
    QTemporaryDir folder;
    // The last row writes into this folder. It has to exist beforehand, since the converter
    // reports a missing folder as an error, as badInputs checks.
    QVERIFY(QDir(folder.path()).mkdir("out"));
    QVERIFY(writeFits(folder.filePath(names[0]), {image(16, 2, 2, {1, 2, 3, 4})}));

    const Run run = runConverter(folder.path(), names);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.endsWith(" to " + output + "\n"), qPrintable(run.err));
    QCOMPARE(contents(folder.filePath(output)), QByteArray("3\t4\r\n1\t2\r\n"));
}

void tst_Fits2dat::forceReplacesOutput()
{
    QTemporaryDir folder;
    QVERIFY(writeFits(folder.filePath("m51.fits"), {image(16, 2, 1, {7, 8})}));
    QFile old(folder.filePath("m51.dat"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();

    QCOMPARE(runConverter(folder.path(), {"--force", "m51.fits"}).exitCode, 0);
    QCOMPARE(contents(folder.filePath("m51.dat")), QByteArray("7\t8\r\n"));
    // Nothing but the input and the output may remain, so a temporary file left behind would fail
    // here.
    QCOMPARE(filesIn(folder.path()), QStringList({"m51.dat", "m51.fits"}));
}

void tst_Fits2dat::forceReplacesTheLinkNotItsTarget_data()
{
    QTest::addColumn<QString>("linkTarget");
    QTest::newRow("link to a file") << "earlier.dat";
    // The link exists although its target does not. A check that follows links would see no file
    // here and go on to write.
    QTest::newRow("link to nothing") << "missing.dat";
}

void tst_Fits2dat::forceReplacesTheLinkNotItsTarget()
{
    QFETCH(QString, linkTarget);
    QTemporaryDir folder;
    QVERIFY(writeFits(folder.filePath("m51.fits"), {image(16, 2, 1, {7, 8})}));
    QFile earlier(folder.filePath("earlier.dat"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // The target is relative, so it resolves inside the test's folder, where the link lies.
    QVERIFY(QFile::link(linkTarget, folder.filePath("m51.dat")));

    // Even the dangling link counts as an existing output, so the link itself is examined.
    QCOMPARE(runConverter(folder.path(), {"m51.fits"}).err,
        QString("crescent-fits2dat: m51.dat: exists; --force replaces it\n"));
    QCOMPARE(runConverter(folder.path(), {"--force", "m51.fits"}).exitCode, 0);
    // The entry must now be a file of its own. Writing through the link would have kept it a link
    // and changed earlier.dat, or created missing.dat, which the checks below rule out.
    QVERIFY(!QFileInfo(folder.filePath("m51.dat")).isSymLink());
    QCOMPARE(contents(folder.filePath("m51.dat")), QByteArray("7\t8\r\n"));
    QCOMPARE(contents(folder.filePath("earlier.dat")), QByteArray("earlier"));
    QVERIFY(!QFile::exists(folder.filePath("missing.dat")));
}

void tst_Fits2dat::outputThatIsNoFileIsKept_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("message");
    // In the folder: pipe (a FIFO), null (a link to /dev/null), folder, folderLink, pipeLink,
    // socket. None may become a file, --force or not.
    const QString refused = ", not a file; only a file is replaced\n";
    QTest::newRow("named pipe") << "pipe" << false << "pipe: is a named pipe" + refused;
    QTest::newRow("named pipe, --force") << "pipe" << true << "pipe: is a named pipe" + refused;
    QTest::newRow("link to /dev/null") << "null" << false << "null: links to a device" + refused;
    QTest::newRow("link to /dev/null, --force") << "null" << true << "null: links to a device" + refused;
    QTest::newRow("link to a pipe, --force") << "pipeLink" << true << "pipeLink: links to a named pipe" + refused;
    QTest::newRow("folder, --force") << "folder" << true << "folder: is a folder" + refused;
    QTest::newRow("link to a folder, --force") << "folderLink" << true << "folderLink: links to a folder" + refused;
    QTest::newRow("socket, --force") << "socket" << true << "socket: is a socket" + refused;
}

void tst_Fits2dat::outputThatIsNoFileIsKept()
{
    QFETCH(QString, output);
    QFETCH(bool, force);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(writeFits(folder.filePath("m51.fits"), {image(16, 2, 1, {7, 8})}));
    // Turns a name into its full path inside the folder, as the bytes that the system calls below
    // take.
    const auto path = [&](const char* name) { return QFile::encodeName(folder.filePath(name)); };
    QCOMPARE(::mkfifo(path("pipe").constData(), 0644), 0);
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    QVERIFY(QFile::link("/dev/null", folder.filePath("null")));
    QVERIFY(QFile::link("pipe", folder.filePath("pipeLink")));
    QVERIFY(QFile::link("folder", folder.filePath("folderLink")));
    // Binding is what creates the socket's entry in the folder; nothing has to listen or connect
    // for that. Closing the descriptor later does not remove the entry, so it can still be
    // compared after the run.
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = path("socket");
    // Strictly smaller, so that at least one byte of the zeroed sun_path remains as the
    // terminator.
    QVERIFY(socketPath.size() < qsizetype(sizeof address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
    QCOMPARE(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct stat before {};
    // lstat looks at the link itself, so for the link rows it is the link that must survive and
    // not just its target.
    QCOMPARE(::lstat(path(output.toUtf8().constData()).constData(), &before), 0);
    // QDir::System is needed to list the pipe and the socket. The full list also shows whether the
    // refused run left a temporary file.
    const QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

    QStringList arguments{"m51.fits", output};
    if (force)
        arguments.prepend("--force");
    const Run run = runConverter(folder.path(), arguments);
    ::close(listening);
    // Opening a pipe for writing without a reader would block. The run would then be cut off by
    // the time limit and give -1, not 1.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "crescent-fits2dat: " + message);
    struct stat after {};
    QCOMPARE(::lstat(path(output.toUtf8().constData()).constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    // An equal inode and mode show that the entry is still the same one, rather than something new
    // moved over its name.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        entries);
    // A converter that followed the link while running with enough rights could have replaced the
    // system's own device, so this checks that a character device is still there.
    struct stat null {};
    QCOMPARE(::stat("/dev/null", &null), 0);
    QVERIFY(S_ISCHR(null.st_mode));
}

void tst_Fits2dat::standardOutput_data()
{
    QTest::addColumn<QString>("destination");  // where standard output goes; empty: the test reads it
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("read back") << QString() << 0 << "m51.fits: 2 x 2, 16-bit; wrote all 2 x 2 to standard output\n";
    // On Linux each write to /dev/full fails as if the disk were full. The converter has to notice
    // this and not report success.
    QTest::newRow("full device") << "/dev/full" << 1
                                 << "crescent-fits2dat: standard output: cannot write: No space left on device\n";
}

void tst_Fits2dat::standardOutput()
{
    QFETCH(QString, destination);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(writeFits(folder.filePath("m51.fits"), {image(16, 2, 2, {1, 2, 3, 4})}));

    // Does not go through runConverter, because standard output has to be redirected before the
    // start.
    QProcess process;
    process.setWorkingDirectory(folder.path());
    if (!destination.isEmpty())
        process.setStandardOutputFile(destination);
    process.start(QStringLiteral(CRESCENT_FITS2DAT), {"m51.fits", "-"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // The summary and the errors go to stderr, so standard output holds the picture's text and
    // nothing else.
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), message);
    if (destination.isEmpty())
        QCOMPARE(process.readAllStandardOutput(), QByteArray("3\t4\r\n1\t2\r\n"));
    // Neither m51.dat nor a file called "-" may appear.
    QCOMPARE(filesIn(folder.path()), QStringList{"m51.fits"});
}

void tst_Fits2dat::valuesOutsideTheCounts_data()
{
    QTest::addColumn<std::vector<double>>("stored");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("note");  // empty: none
    const QString maps = "; --scale MIN,MAX maps MIN..MAX onto 0..65535\n";
    // The limits belong to the range: 0 and 65535 are not counted, while -0.5 and 65535.5 are,
    // although they are less than 1 away.
    QTest::newRow("below and above") << std::vector<double>{-5, -0.5, 0, 65535, 65535.5, 1e9} << QStringList()
                                     << "f.fits: 2 values below 0 and 2 above 65535" + maps;
    QTest::newRow("one below") << std::vector<double>{-1, 0, 1, 2, 3, 4} << QStringList()
                               << "f.fits: 1 value below 0 and 0 above 65535" + maps;
    QTest::newRow("all counts") << std::vector<double>{0, 1, 2, 3, 65534, 65535} << QStringList() << QString();
    // The same pixels as in the first row, but with --scale they are all mapped into the range, so
    // there is nothing left to point out.
    QTest::newRow("scaled") << std::vector<double>{-5, -0.5, 0, 65535, 65535.5, 1e9} << QStringList{"--scale", "0,1e9"}
                            << QString();
}

void tst_Fits2dat::valuesOutsideTheCounts()
{
    QFETCH(std::vector<double>, stored);
    QFETCH(QStringList, options);
    QFETCH(QString, note);
    QTemporaryDir folder;
    QVERIFY(writeFits(folder.filePath("f.fits"), {image(-64, 3, 2, stored)}));

    const Run run = runConverter(folder.path(), options << "f.fits");
    QCOMPARE(run.exitCode, 0);
    // The note is either the full second line or empty, so comparing everything also catches a
    // note that should not be there.
    QCOMPARE(run.err, "f.fits: 3 x 2, 64-bit float; wrote all 3 x 2 to f.dat\n" + note);
}

void tst_Fits2dat::compressedImages_data()
{
    QTest::addColumn<int>("bitpix");
    QTest::addColumn<int>("compression");
    QTest::addColumn<std::vector<long>>("tile");
    QTest::newRow("RICE_1, 16-bit") << 16 << RICE_1 << std::vector<long>{};
    // Tiles that do not span a whole row: 5 x 2 tiles cut the 10 x 8 image into two across and
    // four down, which tests that each is put back in its place.
    QTest::newRow("RICE_1, 8-bit") << 8 << RICE_1 << std::vector<long>{5, 2};
    QTest::newRow("GZIP_1, 32-bit") << 32 << GZIP_1 << std::vector<long>{4, 4};
    QTest::newRow("GZIP_2, 16-bit") << 16 << GZIP_2 << std::vector<long>{};
    QTest::newRow("HCOMPRESS_1, 16-bit") << 16 << HCOMPRESS_1 << std::vector<long>{10, 4};
    QTest::newRow("PLIO_1, 32-bit") << 32 << PLIO_1 << std::vector<long>{};
}

// Good tile-compressed images pass every check and read back exactly.
void tst_Fits2dat::compressedImages()
{
    QFETCH(int, bitpix);
    QFETCH(int, compression);
    QFETCH(std::vector<long>, tile);
    QTemporaryDir folder;
    QVERIFY(writeFits(folder.filePath("c.fits"), {compressed(bitpix, 10, 8, compression, tile)}));

    const Run run = runConverter(folder.path(), {"c.fits"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, "c.fits, HDU 1: 10 x 8, " + QString::number(bitpix) + "-bit; wrote all 10 x 8 to c.dat\n");
    // The same formula as in compressed(), with the 0-based index rebuilt from x and y for a width
    // of 10: pixel (1, 2) is index 10 and holds 370 % 200 = 170.
    const QString difference = firstDifference(loaded(folder.filePath("c.dat")), 10, 8,
        [](int x, int y) { return double((((y - 1) * 10 + x - 1) * 37) % 200); });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_Fits2dat::hostileCompressedHeaders_data()
{
    QTest::addColumn<Hdu>("written");
    QTest::addColumn<QList<QByteArrayList>>("cards");  // keyword, value, and "twice" to add it again
    QTest::addColumn<QString>("message");
    // Six rows make six tiles, and a compressed image keeps one table row per tile, so NAXIS2 is
    // 6. Several rows below depend on that count.
    const Hdu rice = compressed(16, 8, 6, RICE_1);  // tiles of one row
    const auto card = [](QByteArray keyword, QByteArray value) { return QList<QByteArrayList>{{keyword, value}}; };

    QTest::newRow("table sizes out of place") << rice << card("NAXIS", "3")
                                              << "card 6 of its header is not NAXIS3, which FITS puts there";
    // 70 characters fill the card to its last column. FITS puts texts in single quotes, so these
    // double quotes do not open one.
    QTest::newRow("column name without quotes") << rice << card("TTYPE1", QByteArray(70, '"'))
                                                << "TTYPE1 = " + QString(70, '"') + " is not a quoted text";
    QTest::newRow("ZTILE2 = 0") << rice << card("ZTILE2", "0") << "ZTILE2 = 0 is not within 1..6 (ZNAXIS2)";
    // 2^31 is one more than a signed 32-bit integer can hold, so the value has to be checked
    // before it is narrowed.
    QTest::newRow("ZTILE1 = 2^31") << rice << card("ZTILE1", "2147483648")
                                   << "ZTILE1 = 2147483648 is not within 1..8 (ZNAXIS1)";
    QTest::newRow("ZTILE2 twice") << rice << QList<QByteArrayList>{{"ZTILE2", "1", "twice"}}
                                  << "ZTILE2 appears more than once";
    QTest::newRow("ZBITPIX 16 to -32") << rice << card("ZBITPIX", "-32")
                                       << "ZBITPIX = -32 cannot be RICE_1 without ZSCALE and ZZERO";
    QTest::newRow("ZBITPIX 7") << rice << card("ZBITPIX", "7") << "ZBITPIX = 7 is not a FITS pixel type";
    QTest::newRow("unknown ZCMPTYPE") << rice << card("ZCMPTYPE", "'NOCOMPRESS'")
                                      << "ZCMPTYPE = 'NOCOMPRESS' is none of RICE_1, GZIP_1, GZIP_2, HCOMPRESS_1 and PLIO_1";
    QTest::newRow("ZNAXIS without its size") << rice << card("ZNAXIS", "3") << "ZNAXIS3 is missing";
    // ZTILE1 remains 8, so a width of 100 needs 13 tiles across, the last one partial. With 6 rows
    // that makes 78, against the 6 the table has.
    QTest::newRow("more tiles than rows") << rice << card("ZNAXIS1", "100")
                                          << "the table holds 6 tiles (NAXIS2), but ZNAXISn and ZTILEn make 78";
    // Image and tile grow together, so there is still one tile and the tile count matches. What is
    // refused is the size of that tile: 100000 * 1000 pixels is far above the limit of 16777216.
    QTest::newRow("huge tiles") << compressed(16, 8, 6, RICE_1, {8, 6})
                                << QList<QByteArrayList>{{"ZNAXIS1", "100000"}, {"ZTILE1", "100000"}, {"ZNAXIS2", "1000"},
                                       {"ZTILE2", "1000"}}
                                << "tiles of more than 16777216 pixels (ZTILEn) are not read";
    QTest::newRow("Rice block of 0") << rice << card("ZVAL1", "0") << "a RICE_1 block of 0 pixels (ZVAL1) is neither 16 nor 32";
    QTest::newRow("Rice 8 bytes a pixel") << rice << card("ZVAL2", "8")
                                          << "RICE_1 with 8 bytes a pixel (ZVAL2) cannot hold ZBITPIX = 16";
    QTest::newRow("Rice data called GZIP_1") << rice << card("ZCMPTYPE", "'GZIP_1'") << "tile 1 is not a whole gzip stream";
    // A row of 8 pixels was packed as 8 bytes, but as 64-bit floats it would need 64. The header
    // agrees with itself, so the mismatch shows only when the tile is inflated.
    QTest::newRow("GZIP_1 8-bit called 64-bit float") << compressed(8, 8, 6, GZIP_1) << card("ZBITPIX", "-64")
                                                      << "tile 1 inflates to 8 bytes, not the 64 its pixels take";
    // Halving both the image and the tile width keeps two tiles, as the table holds. Only the size
    // recorded in the compressed data itself gives the change away.
    QTest::newRow("HCOMPRESS_1 tile of another size") << compressed(16, 8, 8, HCOMPRESS_1, {8, 4})
        << QList<QByteArrayList>{{"ZNAXIS1", "4"}, {"ZTILE1", "4"}} << "tile 1 is not HCOMPRESS_1 data of 4 x 4 pixels";
    QTest::newRow("ZDITHER0 = 0") << compressed(-32, 8, 6, RICE_1) << card("ZDITHER0", "0")
                                  << "ZDITHER0 = 0 is not within 1..10000";
}

// Each would crash CFITSIO, read past its buffers or leak; each is refused with what is wrong.
void tst_Fits2dat::hostileCompressedHeaders()
{
    QFETCH(Hdu, written);
    QFETCH(QList<QByteArrayList>, cards);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath("hostile.fits");
    // The file is written correct first and then altered byte by byte with setCard, so the listed
    // cards are the only thing wrong with it.
    QVERIFY(writeFits(path, {written}));
    // Cards are changed in the order listed, in HDU 1, where CFITSIO puts a compressed image. A
    // third entry of any text makes setCard add the card rather than replace it.
    for (const QByteArrayList& change : cards)
        QVERIFY(setCard(path, 1, change[0], change[1], change.size() > 2));

    const Run run = runConverter(folder.path(), {"hostile.fits"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "crescent-fits2dat: hostile.fits: HDU 1: " + message + "\n");
    // A refused input must leave no output behind, not even a partial one.
    QCOMPARE(filesIn(folder.path()), QStringList{"hostile.fits"});
}

void tst_Fits2dat::impossibleScaling_data()
{
    QTest::addColumn<int>("bitpix");
    QTest::addColumn<QByteArray>("keyword");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("BSCALE 0") << 16 << QByteArray("BSCALE") << QByteArray("0") << "BSCALE = 0 would make every pixel the same";
    QTest::newRow("BSCALE NaN") << -32 << QByteArray("BSCALE") << QByteArray("NAN") << "BSCALE = NAN is not a finite number";
    QTest::newRow("BZERO too large") << 16 << QByteArray("BZERO") << QByteArray("1E400")
                                     << "BZERO = 1E400 is not a finite number";
    // An 8-bit pixel is unsigned and can hold at most 255, so no pixel could match this BLANK. The
    // two 16-bit and 32-bit rows go just one step beyond their range.
    QTest::newRow("BLANK above 8 bits") << 8 << QByteArray("BLANK") << QByteArray("300")
                                        << "BLANK = 300 is outside the 8-bit range 0..255";
    QTest::newRow("BLANK below 16 bits") << 16 << QByteArray("BLANK") << QByteArray("-32769")
                                         << "BLANK = -32769 is outside the 16-bit range -32768..32767";
    QTest::newRow("BLANK beyond 32 bits") << 32 << QByteArray("BLANK") << QByteArray("2147483648")
                                          << "BLANK = 2147483648 is outside the 32-bit range -2147483648..2147483647";
    QTest::newRow("BLANK not whole") << 16 << QByteArray("BLANK") << QByteArray("1.5") << "BLANK = 1.5 is not a whole number";
}

void tst_Fits2dat::impossibleScaling()
{
    QFETCH(int, bitpix);
    QFETCH(QByteArray, keyword);
    QFETCH(QByteArray, value);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath("scaled.fits");
    QVERIFY(writeFits(path, {image(bitpix, 2, 2, {1, 2, 3, 4})}));
    // The image is uncompressed and so sits in the primary, HDU 0. Its header has none of these
    // keywords yet, so the card is added before END.
    QVERIFY(setCard(path, 0, keyword, value));

    const Run run = runConverter(folder.path(), {"scaled.fits"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "crescent-fits2dat: scaled.fits: HDU 0: " + message + "\n");
    QCOMPARE(filesIn(folder.path()), QStringList{"scaled.fits"});
}

// The fuzzer's hostile files, each converted twice with fresh memory filled differently:
// whatever is written or refused comes from the file alone, never from what memory held.
void tst_Fits2dat::hostileFilesGiveTheirOwnPixels()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator fills fresh memory its own way");
#endif
    const QDir corpus(QStringLiteral(CRESCENT_FITS_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files);
    // A wrong or empty corpus folder would give an empty list, and the loop would then pass
    // without testing anything.
    QVERIFY(files.size() > 20);
    for (const QString& name : files) {
        // Writing to standard output lets the pixels be compared directly and leaves no files in
        // the current folder.
        const QStringList arguments{corpus.filePath(name), "-"};
        const Run plain = runConverter(QDir::currentPath(), arguments);
        const Run filled = runConverter(QDir::currentPath(), arguments, 0xA5);
        // Either outcome is fine for such a file, as long as the converter ends by itself: a crash
        // or a timeout gives -1, and 2 is for a wrong command line.
        QVERIFY2(plain.exitCode == 0 || plain.exitCode == 1, qPrintable(name + ": " + plain.err));
        // If a pixel came from memory that was not set, the two runs would differ here, because
        // fresh memory holds other bytes in the second one.
        QVERIFY2(filled.exitCode == plain.exitCode && filled.out == plain.out, qPrintable(name));
    }
}

void tst_Fits2dat::badInputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Ends the messages about a wrong command line, which exit with 2. Trouble with the files
    // themselves exits with 1 and gives no such hint.
    const QString tryHelp = "\nTry 'crescent-fits2dat --help'.\n";

    // In the folder: good.fits (10 x 10), notes.fits (text), line.fits (1-D), empty.fits
    // (a header only), cut.fits (data cut short), pipe.fits (a named pipe, no writer), and
    // good.dat, which must stay as it is.
    QTest::newRow("not a FITS file") << QStringList{"notes.fits", "out.dat"} << 1
                                     << "crescent-fits2dat: notes.fits: not a FITS file\n";
    QTest::newRow("1-D image") << QStringList{"line.fits"} << 1
                               << "crescent-fits2dat: line.fits: HDU 0 is a 1-D image (100 values), not a picture\n";
    QTest::newRow("missing file") << QStringList{"missing.fits"} << 1
                                  << "crescent-fits2dat: missing.fits: cannot open: No such file or directory\n";
    QTest::newRow("a folder") << QStringList{".", "out.dat"} << 1 << "crescent-fits2dat: .: cannot open: it is a folder\n";
    QTest::newRow("a pipe") << QStringList{"pipe.fits", "out.dat"} << 1
                            << "crescent-fits2dat: pipe.fits: cannot open: not a plain file (a device, pipe or socket)\n";
    QTest::newRow("no image HDU") << QStringList{"empty.fits"} << 1
                                  << "crescent-fits2dat: empty.fits: no image HDU holds data\n";
    QTest::newRow("no such HDU") << QStringList{"--hdu", "4", "empty.fits"} << 1
                                 << "crescent-fits2dat: empty.fits: has no HDU 4 (its HDUs are 0..0)\n";
    QTest::newRow("HDU without data") << QStringList{"--hdu", "0", "empty.fits"} << 1
                                      << "crescent-fits2dat: empty.fits: HDU 0 holds no image data\n";
    QTest::newRow("data cut short") << QStringList{"cut.fits"} << 1
                                    << "crescent-fits2dat: cut.fits: HDU 0: the file ends before its data does\n";
    QTest::newRow("existing output") << QStringList{"good.fits"} << 1
                                     << "crescent-fits2dat: good.dat: exists; --force replaces it\n";
    // table.dat exists too, yet the message is about the table: what is wrong with the input is
    // reported before the existing output.
    QTest::newRow("a table, its output existing") << QStringList{"--hdu", "1", "table.fits"} << 1
                                                  << "crescent-fits2dat: table.fits: HDU 1 is a table, not an image\n";
    // The same file under another spelling, so comparing the names as text would not notice. With
    // --force the input would otherwise be overwritten by its own conversion.
    QTest::newRow("output is the input") << QStringList{"--force", "good.fits", "./good.fits"} << 1
                                         << "crescent-fits2dat: ./good.fits: is the input file itself\n";
    QTest::newRow("no such plane") << QStringList{"--plane", "2", "good.fits", "out.dat"} << 1
                                   << "crescent-fits2dat: good.fits: has 1 plane; there is no plane 2\n";
    // The image is smaller than the grid, so the window is the whole 10 x 10 image and 1,1 is the
    // only corner that fits.
    QTest::newRow("corner off the image") << QStringList{"--corner", "2,1", "good.fits", "out.dat"} << 1
        << "crescent-fits2dat: good.fits: a 10 x 10 window at corner 2,1 runs off the image (the corner can go up to 1,1)\n";
    QTest::newRow("bin larger than the image") << QStringList{"--bin", "11", "good.fits", "out.dat"} << 1
        << "crescent-fits2dat: good.fits: binning 11 x 11 leaves nothing of a 10 x 10 image\n";
    QTest::newRow("no output folder") << QStringList{"good.fits", "nowhere/out.dat"} << 1
                                      << "crescent-fits2dat: nowhere/out.dat: cannot write: No such file or directory\n";

    QTest::newRow("no INPUT") << QStringList{"--force"} << 2 << "crescent-fits2dat: no INPUT file named" + tryHelp;
    QTest::newRow("three names") << QStringList{"a", "b", "c"} << 2
                                 << "crescent-fits2dat: too many file names (INPUT and OUTPUT at most)" + tryHelp;
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "good.fits"} << 2
                                    << "crescent-fits2dat: unknown option --frobnicate" + tryHelp;
    QTest::newRow("value missing") << QStringList{"good.fits", "--bin"} << 2
                                   << "crescent-fits2dat: --bin needs a value" + tryHelp;
    QTest::newRow("bin 0") << QStringList{"--bin", "0", "good.fits"} << 2
                           << "crescent-fits2dat: bad value for --bin: \"0\" (a whole number from 1)" + tryHelp;
    QTest::newRow("hdu not a number") << QStringList{"--hdu=x", "good.fits"} << 2
                                      << "crescent-fits2dat: bad value for --hdu: \"x\" (a whole number from 0)" + tryHelp;
    QTest::newRow("corner 0") << QStringList{"--corner", "0,3", "good.fits"} << 2
                              << "crescent-fits2dat: bad value for --corner: \"0,3\" (X,Y, whole numbers from 1)" + tryHelp;
    // An empty range would mean dividing by MAX - MIN = 0, so MIN has to be strictly below MAX.
    QTest::newRow("empty scale") << QStringList{"--scale", "5,5", "good.fits"} << 2
        << "crescent-fits2dat: bad value for --scale: \"5,5\" (MIN,MAX with MIN below MAX)" + tryHelp;
    QTest::newRow("scale not numbers") << QStringList{"--scale", "0,inf", "good.fits"} << 2
        << "crescent-fits2dat: bad value for --scale: \"0,inf\" (MIN,MAX with MIN below MAX)" + tryHelp;
}

void tst_Fits2dat::badInputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(writeFits(folder.filePath("good.fits"), {image(16, 10, 10, std::vector<double>(100, 5))}));
    QVERIFY(writeFits(folder.filePath("line.fits"), {withData(16, {100}, std::vector<double>(100, 5))}));
    QVERIFY(writeFits(folder.filePath("empty.fits"), {Hdu{}}));
    QVERIFY(writeFits(folder.filePath("table.fits"), {Hdu{}, table()}));
    // 100 x 100 pixels of 16 bits take 20000 bytes. Cut to 2880 + 1000 bytes, the file keeps its
    // whole one-block header but only the first 1000 bytes of data.
    QVERIFY(writeFits(folder.filePath("cut.fits"), {image(16, 100, 100, std::vector<double>(10000, 5))}));
    QVERIFY(QFile::resize(folder.filePath("cut.fits"), 2880 + 1000));
    // Opening a pipe that has no writer blocks, so the converter has to recognise it without
    // waiting on it; otherwise the run ends at the time limit with -1.
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("pipe.fits")).constData(), 0644), 0);
    // Naming std::pair in the first element settles the type of the list, so the others can be
    // plain braces. notes.fits begins with SIMPLE, as a real FITS file does, so looking at that
    // one word is not enough to reject it.
    for (const auto& [name, text] : {std::pair{"notes.fits", "SIMPLE? no, just notes\n"}, {"good.dat", "earlier"}, {"table.dat", "earlier"}}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const QStringList before = filesIn(folder.path());

    const Run run = runConverter(folder.path(), arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Only the start is compared, so a row can leave out what follows its message.
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    // No refused call may create or remove a file. The pipe is not in either list, since filesIn
    // shows plain files only.
    QCOMPARE(filesIn(folder.path()), before);
    QCOMPARE(contents(folder.filePath("good.dat")), QByteArray("earlier"));
}

void tst_Fits2dat::helpAndVersion()
{
    const Run help = runConverter(QDir::currentPath(), {"--help"});
    QCOMPARE(help.exitCode, 0);
    // Help that was asked for goes to standard output with exit code 0, while usage errors go to
    // stderr with 2.
    QVERIFY(help.out.startsWith("Usage: crescent-fits2dat [options] INPUT [OUTPUT]\n"));
    QVERIFY(help.out.contains("--scale MIN,MAX"));
    const Run version = runConverter(QDir::currentPath(), {"--version"});
    QCOMPARE(version.exitCode, 0);
    // CRESCENT_VERSION has to be defined as a quoted string, because it is joined with the
    // literals on either side at compile time.
    QCOMPARE(version.out, QString("crescent-fits2dat " CRESCENT_VERSION "\n"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Fits2dat)
#include "tst_fits2dat.moc"
