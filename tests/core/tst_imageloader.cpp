// The image file's character rules, read in blocks, with bounded field text, on the path
// CRESCENT_LOADER_PATH names (the test command runs this once for each path).
#include "image/imageloader.h"
#include "samples/starfield.h"

#include "referenceloader.h"

#include <QTest>

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace crescent;

namespace {

using reference::Position;

class RecordedProgress : public ImageLoader::Progress {
public:
    void reached(std::int64_t xpos, std::int64_t ypos) override { reports.push_back({xpos, ypos}); }
    std::vector<Position> reports;
};

ImageGrid filledWith(double value)
{
    ImageGrid grid;
    grid.fill(value);
    return grid;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Loaded {
    ImageGrid grid;
    std::vector<Position> reports;
    bool cropped;
    bool done;
    std::size_t consumed;  // the bytes the loader took before it was done
    std::int64_t bytesReadSlowly;
    ImageExtent filled;
};

// Blocks as the Load click feeds them, up to the block in which the loader became done.
Loaded load(std::string_view text, std::size_t blockSize, const ImageGrid& before)
{
    Loaded result{before, {}, false, false, 0, 0, {}};
    RecordedProgress progress;
    ImageLoader loader(result.grid, progress);
    for (std::size_t at = 0; at < text.size() && !loader.done(); at += blockSize) {
        // Each block on its own, as a read buffer holds it: nothing past its end may be read.
        const std::string_view part = text.substr(at, blockSize);
        const std::vector<char> block(part.begin(), part.end());
        result.consumed += loader.read(std::string_view(block.data(), block.size()));
    }
    result.reports = progress.reports;
    result.cropped = loader.cropped();
    result.done = loader.done();
    result.bytesReadSlowly = loader.bytesReadSlowly();
    result.filled = loader.filled();
    return result;
}

// Where the loader says the next field goes: columns past the grid's are not counted.
Position reported(Position at)
{
    return {std::min<std::int64_t>(at.xpos, gridWidth), at.ypos};
}

std::string fullImageText(std::string_view field)
{
    std::string row;
    for (int x = 0; x < gridWidth; ++x)
        row += std::string(field) + (x < lastColumn ? "\t" : "\r\n");
    std::string image;
    for (int y = 0; y < gridHeight; ++y)
        image += row;
    return image;
}

std::string randomText(std::mt19937& random, std::size_t length, std::string_view alphabet)
{
    std::string text;
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (std::size_t i = 0; i < length; ++i)
        text += alphabet[pick(random)];
    return text;
}

// A field after `pattern`: each 'd' a random digit, every other character as it stands.
std::string patterned(std::mt19937& random, std::string_view pattern)
{
    std::uniform_int_distribution<int> digit(0, 9);
    std::string field;
    for (const char c : pattern)
        field += c == 'd' ? char('0' + digit(random)) : c;
    return field;
}

// Every cell of what the loader made against the plain reading of the same text; where the
// loader stopped early, the rest of the text must change nothing.
void compareWithReference(std::string_view text, std::size_t blockSize)
{
    reference::Loading expected(filledWith(3));
    const Loaded loaded = load(text, blockSize, filledWith(3));
    expected.read(text.substr(0, loaded.consumed));
    if (!text.empty()) {
        QCOMPARE(loaded.reports.size(), (loaded.consumed + blockSize - 1) / blockSize);
        QVERIFY(loaded.reports.back() == reported(expected.at));
    }
    if (loaded.consumed < text.size()) {
        QVERIFY(loaded.done && expected.cropped && expected.at.ypos > lastRow);
        expected.read(text.substr(loaded.consumed));
    }
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x)
            if (!sameBits(loaded.grid.at(x, y), expected.grid.at(x, y)))
                QFAIL(qPrintable(QStringLiteral("cell %1, %2: %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(loaded.grid.at(x, y), 0, 'g', 17)
                                     .arg(expected.grid.at(x, y), 0, 'g', 17)));
    QCOMPARE(loaded.cropped, expected.cropped);
    QCOMPARE(std::make_pair(loaded.filled.columns, loaded.filled.rows), expected.filled());
}

struct Cell {
    int x, y;
    double value;
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Cell>)

class tst_ImageLoader : public QObject {
    Q_OBJECT
private slots:
    void characterRules_data();
    void characterRules();
    void progressReports();
    void sameAsTheCharacterLoop_data();
    void sameAsTheCharacterLoop();
    void longFieldsAreTheReferenceNumber_data();
    void longFieldsAreTheReferenceNumber();
    void randomFieldsAreTheReferenceNumber_data();
    void randomFieldsAreTheReferenceNumber();
    void pathInUse();
    void cropping_data();
    void cropping();
    void readingStopsOnceNothingCanChange_data();
    void readingStopsOnceNothingCanChange();
    void fieldsPastTheLastColumnAreOnlyScanned_data();
    void fieldsPastTheLastColumnAreOnlyScanned();
    void sampleRoundTrip();
    void lastLineTabsFromTheEnd_data();
    void lastLineTabsFromTheEnd();
};

void tst_ImageLoader::characterRules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::vector<Cell>>("cells");  // every other cell keeps its earlier -7
    QTest::newRow("CR") << QByteArray("1\t2\r3\t4\r") << std::vector<Cell>{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}};
    QTest::newRow("CR LF") << QByteArray("1\t2\r\n3\t4\r\n") << std::vector<Cell>{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}};
    // No row breaks: the line feed joins the next field, so everything lands in row 0, and
    // the last field has no separator after it.
    QTest::newRow("LF only") << QByteArray("1\t2\n3\t4\n") << std::vector<Cell>{{0, 0, 1}, {1, 0, 23}};
    QTest::newRow("tab before CR") << QByteArray("5\t6\t\r\n") << std::vector<Cell>{{0, 0, 5}, {1, 0, 6}, {2, 0, 0}};
    QTest::newRow("empty line") << QByteArray("1\r\n\r\n2\r\n") << std::vector<Cell>{{0, 0, 1}, {0, 1, 0}, {0, 2, 2}};
    QTest::newRow("no final CR") << QByteArray("1\t2\r\n3\t4") << std::vector<Cell>{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
    QTest::newRow("blanks run digits together") << QByteArray("1 2 3\t4\r") << std::vector<Cell>{{0, 0, 123}, {1, 0, 4}};
    QTest::newRow("blank-separated row") << QByteArray("10 20 30\r\n") << std::vector<Cell>{{0, 0, 102030}};
    QTest::newRow("junk field is 0") << QByteArray("abc\t12x\r") << std::vector<Cell>{{0, 0, 0}, {1, 0, 12}};
    QTest::newRow("too large for a double") << QByteArray("1E999\t-1E999\r")
        << std::vector<Cell>{{0, 0, std::numeric_limits<double>::max()}, {1, 0, -std::numeric_limits<double>::max()}};
    QTest::newRow("empty file") << QByteArray() << std::vector<Cell>{};
    QTest::newRow("nothing after the last separator kept") << QByteArray("7\r\n8") << std::vector<Cell>{{0, 0, 7}};
    QTest::newRow("decimals") << QByteArray("12.5\t-3.25\t1.5E3\t2.5d-1\t-0.0\r")
                              << std::vector<Cell>{{0, 0, 12.5}, {1, 0, -3.25}, {2, 0, 1500}, {3, 0, 0.25}, {4, 0, 0}};
    QTest::newRow("a point needs digits after it") << QByteArray("5.E3\t5.e3\t5.\t.5\t.\t-.5\r")
        << std::vector<Cell>{{0, 0, 5}, {1, 0, 5}, {2, 0, 5}, {3, 0, 0.5}, {4, 0, 0}, {5, 0, -0.5}};
    // Long enough for the quick paths, which take runs of fields written alike.
    std::vector<Cell> fives;
    for (int x = 0; x < 40; ++x)
        fives.push_back({x, 0, 5});
    fives.push_back({40, 0, 0});
    QTest::newRow("a point needs digits after it, in a long row") << QByteArray("5.e3\t").repeated(40) + "\r" << fives;
    std::vector<Cell> halves;
    for (int x = 0; x < 40; ++x)
        halves.push_back({x, 0, -1234.5});
    QTest::newRow("decimals in a long row") << QByteArray("-1234.5\t").repeated(40) << halves;
}

void tst_ImageLoader::characterRules()
{
    QFETCH(QByteArray, text);
    QFETCH(std::vector<Cell>, cells);
    ImageGrid expected = filledWith(-7);  // a larger image loaded before
    for (const Cell& cell : cells)
        expected.at(cell.x, cell.y) = cell.value;
    const Loaded loaded = load(std::string_view(text.constData(), text.size()), 4096, filledWith(-7));
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x)
            if (loaded.grid.at(x, y) != expected.at(x, y))
                QFAIL(qPrintable(QStringLiteral("cell %1, %2: %3").arg(x).arg(y).arg(loaded.grid.at(x, y))));
    QVERIFY(!loaded.cropped);
}

void tst_ImageLoader::progressReports()
{
    const Loaded loaded = load("1\t2\t3\r\n4\t5", 4, ImageGrid());
    const std::vector<Position> expected{{2, 0}, {0, 1}, {1, 1}};
    QVERIFY(loaded.reports == expected);
}

void tst_ImageLoader::sameAsTheCharacterLoop_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("blockSize");
    std::mt19937 random(5);
    const std::string numeric = randomText(random, 200000, "0123456789\t\t\t\t\r\n .-+eE&H");
    std::string binary = randomText(random, 200000, std::string_view("\0\x01\x7f\x80\xff\t\r\n a9.", 12));
    for (int blockSize : {1, 7, 4096, 1 << 20}) {
        QTest::addRow("numeric junk in blocks of %d", blockSize) << QByteArray::fromStdString(numeric) << blockSize;
        QTest::addRow("binary junk in blocks of %d", blockSize) << QByteArray::fromStdString(binary) << blockSize;
    }
    // Fields as images hold them, with every edge of the quick paths: runs of one width
    // broken by other widths, 15 and 16 digits, leading and inner line feeds, empty fields,
    // tab then CR, fields split wherever a block or a 64-byte stretch ends.
    std::string shaped;
    std::uniform_int_distribution<int> shape(0, 99), width(1, 17), digit(0, 9);
    for (const int rowWidth : {1, 8, 9, 15, 16}) {
        for (int x = 0; x < 40; ++x) {
            for (int i = 0; i < rowWidth; ++i)
                shaped += char('0' + digit(random));
            shaped += '\t';
        }
        shaped += "\r\n";
    }
    while (shaped.size() < 300000) {
        const int kind = shape(random);
        if (kind < 3)
            shaped += '\n';
        const int digits = kind < 70 ? 5 : kind < 80 ? 15 + kind % 2 : kind < 85 ? 0 : width(random);
        for (int i = 0; i < digits; ++i) {
            shaped += char('0' + digit(random));
            if (kind == 99 && i == 0)
                shaped += '\n';
        }
        shaped += shape(random) < 3 ? "\r\n" : shape(random) < 1 ? "\t\r" : "\t";
    }
    for (int blockSize : {37, 100, 4096, 1 << 20})
        QTest::addRow("image-like fields in blocks of %d", blockSize) << QByteArray::fromStdString(shaped) << blockSize;
    // Runs of fields of one width, as the quick path takes them: every width, runs of odd and
    // even length, up to and past the row's end, each ended inside its next field by a row
    // end, an empty field, junk, a line feed or too many digits.
    std::string runs;
    for (int fieldWidth = 1; fieldWidth <= 8; ++fieldWidth) {
        for (const int length : {1, 2, 13, lastColumn, gridWidth, 400}) {
            for (const std::string_view ending : {"\r\n", "\t", "x\t", "\n7\t", "123456789\t"}) {
                for (int x = 0; x < length; ++x) {
                    for (int i = 0; i < fieldWidth; ++i)
                        runs += char('0' + digit(random));
                    runs += '\t';
                }
                runs.append(std::size_t(length % fieldWidth), '4');
                runs += ending;
                runs += "12\r\n";
            }
        }
    }
    for (int blockSize : {61, 1000, 1 << 20})
        QTest::addRow("runs of one width in blocks of %d", blockSize) << QByteArray::fromStdString(runs) << blockSize;
    // Decimal fields written alike, as the quick paths take them: every kind of sign, point
    // and exponent, 1 to 17 digits, fields of 2 to 20 bytes, runs up to and past the row's
    // end, each ended by a field of another shape, a row end, an empty field or junk.
    for (const std::string_view pattern :
         {"d.d", "dddd.d", "ddddd.ddd", "-dddd", "-ddddd.dd", "+dd.dd", ".ddd", "-.dd", "0.0", "-0.0", "-0",
          "d.dddEd", "d.ddddE-d", "dd.dE+dd", "d.dD3", "d.ded", "ddddddd.d", "dddddddd.d", "-ddddddd.dddddddd",
          "dddddd.dddddd", "dddd.dddE-dd", "-dddddddd", "-d.dddE+3", "dddddddE1", "ddddddddddddddd.d", "d.dE-25", "dE30", "d.dE999", "d.", "d.Ed", "d.e",
          "dEd.d", "d..d", "d-d", "dE", "dE+"}) {
        std::string decimals;
        for (const int length : {1, 2, 3, 13, lastColumn, gridWidth, 400}) {
            for (const std::string_view ending : {"\r\n", "\t\r\n", "x\t", "\n7\t", "1.5.\t", "-\t", "12345.6\t"}) {
                for (int x = 0; x < length; ++x)
                    decimals += patterned(random, pattern) + '\t';
                decimals += ending;
                decimals += "12\r\n";
            }
        }
        for (int blockSize : {61, 1000, 1 << 20})
            QTest::addRow("fields like %s in blocks of %d", std::string(pattern).c_str(), blockSize)
                << QByteArray::fromStdString(decimals) << blockSize;
    }
    // The file's last row longer than the image: nothing may reach the next row's cells.
    for (int fieldWidth = 1; fieldWidth <= 8; ++fieldWidth) {
        std::string longRow;
        for (int x = 0; x < 400; ++x)
            longRow += std::string(std::size_t(fieldWidth), '6') + '\t';
        QTest::addRow("one long row of width %d", fieldWidth) << QByteArray::fromStdString(longRow + "\r\n") << (1 << 20);
    }
    const std::string sample = imageFileText(starField(3));
    QTest::newRow("star field in blocks of 1000") << QByteArray::fromStdString(sample) << 1000;
}

void tst_ImageLoader::sameAsTheCharacterLoop()
{
    QFETCH(QByteArray, text);
    QFETCH(int, blockSize);
    compareWithReference(std::string_view(text.constData(), text.size()), std::size_t(blockSize));
}

void tst_ImageLoader::longFieldsAreTheReferenceNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray digits(1 << 20, '7');
    const QByteArray zeros(1 << 20, '0');
    QTest::newRow("a megabyte of digits") << digits;
    QTest::newRow("a megabyte of digits, then a large negative exponent") << digits + "E-99999";
    QTest::newRow("digits scaled back into range") << QByteArray(400, '9') + "e-300";
    QTest::newRow("leading zeros") << zeros + "12.5";
    QTest::newRow("tiny fraction") << "0." + zeros + "1";
    QTest::newRow("long fraction") << "1." + digits;
    QTest::newRow("fraction digits past the kept ones, then an exponent") << "0.1" + QByteArray(100, '3') + "E5";
    QTest::newRow("negative zero") << QByteArray("-0");
    QTest::newRow("negative zero with fraction") << QByteArray("-0.000e7");
    QTest::newRow("exponent digits run on") << QByteArray("1E") + QByteArray(1000, '9');
    QTest::newRow("exponent of six digits") << QByteArray("1e-999999");
    QTest::newRow("long hexadecimal") << "&H" + QByteArray(1000, 'F');
    QTest::newRow("hexadecimal with leading zeros") << "&h" + zeros + "1F";
    QTest::newRow("long octal") << "&O" + QByteArray(1000, '7');
    QTest::newRow("blanks and line feeds everywhere") << QByteArray("\n - 1 2 . 5 e \n 2");
    QTest::newRow("15 digits") << QByteArray("999999999999999");
    QTest::newRow("16 digits") << QByteArray("9007199254740993");
    // Halfway between two doubles: only a non-zero digit far past the kept ones decides.
    QTest::newRow("halfway, far tail") << "9007199254740993" + QByteArray(900, '0') + "1";
    QTest::newRow("halfway, far tail after the point") << "9007199254740993." + QByteArray(900, '0') + "1";
    QTest::newRow("halfway, zero tail") << "9007199254740993" + QByteArray(900, '0');
}

void tst_ImageLoader::longFieldsAreTheReferenceNumber()
{
    QFETCH(QByteArray, text);
    const QByteArray file = text + "\t1\r\n";
    compareWithReference(std::string_view(file.constData(), file.size()), 4096);
}

void tst_ImageLoader::randomFieldsAreTheReferenceNumber_data()
{
    QTest::addColumn<QByteArray>("alphabet");
    QTest::addColumn<int>("longest");
    for (const reference::RandomTextKind& kind : reference::randomTextKinds)
        QTest::newRow(kind.name) << QByteArray(kind.alphabet) << kind.longest;
}

void tst_ImageLoader::randomFieldsAreTheReferenceNumber()
{
    QFETCH(QByteArray, alphabet);
    QFETCH(int, longest);
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> length(0, std::size_t(longest));
    std::string text;
    for (int y = 0; y < gridHeight; ++y) {
        for (int x = 0; x < gridWidth; ++x)
            text += randomText(random, length(random), alphabet.toStdString()) + '\t';
        text += "\r\n";
    }
    compareWithReference(text, 1 << 16);
}

void tst_ImageLoader::pathInUse()
{
    // The test command runs this suite once for each path: a path name it does not know
    // would leave one path untested without this check.
    const QByteArray asked = qgetenv("CRESCENT_LOADER_PATH");
    if (asked.isEmpty())
        QSKIP("no path asked for: the best one this CPU runs");
    QCOMPARE(QByteArray(ImageLoader::pathName(ImageLoader::path())), asked);
}

void tst_ImageLoader::cropping_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("cropped");
    QByteArray fullRow;
    for (int x = 0; x < gridWidth; ++x)
        fullRow += "1" + QByteArray(x < lastColumn ? "\t" : "");
    QByteArray fullImage;
    for (int y = 0; y < gridHeight; ++y)
        fullImage += fullRow + "\r\n";
    QTest::newRow("full image") << fullImage << false;
    QTest::newRow("trailing empty line") << fullImage + "\r\n" << false;
    QTest::newRow("trailing tab in each row") << QByteArray(fullImage).replace("\r\n", "\t\r\n") << false;
    QTest::newRow("376 values in a row") << fullRow + "\t9\r\n" << true;
    QTest::newRow("243 rows") << fullImage + "9\r\n" << true;
}

void tst_ImageLoader::cropping()
{
    QFETCH(QByteArray, text);
    const Loaded loaded = load(std::string_view(text.constData(), text.size()), 4096, ImageGrid());
    QTEST(loaded.cropped, "cropped");
    QCOMPARE(loaded.grid.at(lastColumn, 0), 1.0);  // what fits is loaded all the same
}

void tst_ImageLoader::readingStopsOnceNothingCanChange_data()
{
    QTest::addColumn<QByteArray>("read");    // what the loader must take
    QTest::addColumn<QByteArray>("unread");  // what it must leave: it can change nothing
    QTest::addColumn<bool>("cropped");
    const QByteArray full = QByteArray::fromStdString(fullImageText("1"));
    const QByteArray tail = QByteArray("2\t").repeated(1 << 19);
    // The first value past the grid settles it once its separator arrives.
    QTest::newRow("values after the image") << full + "9\t" << tail << true;
    QTest::newRow("blank lines, then a value") << full + "\r\n \t\n\r\n\t x\r" << tail << true;
    QTest::newRow("value ended by a row end") << full + "7\r" << "\n" + tail << true;
    // Cropped by a long row: the last row's end settles it.
    QByteArray wideFirstRow = full;
    wideFirstRow.insert(wideFirstRow.indexOf('\r'), "\t5\t6");
    wideFirstRow.chop(1);
    QTest::newRow("a long row, then more rows") << wideFirstRow << tail << true;
    // Nothing but blanks past the grid, or a value no separator ends: read to the end.
    QTest::newRow("blank tail") << full + QByteArray("\t \r\n\n ").repeated(1 << 17) << QByteArray() << false;
    QTest::newRow("value without a separator") << full + "\r\n" + QByteArray(1 << 18, '8') << QByteArray() << false;
}

void tst_ImageLoader::readingStopsOnceNothingCanChange()
{
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, unread);
    QFETCH(bool, cropped);
    const QByteArray text = read + unread;
    for (const std::size_t blockSize : {std::size_t(1) << 16, std::size_t(333)}) {
        const Loaded loaded = load(std::string_view(text.constData(), text.size()), blockSize, ImageGrid());
        QCOMPARE(loaded.consumed, std::size_t(read.size()));
        QCOMPARE(loaded.done, !unread.isEmpty());
        QCOMPARE(loaded.cropped, cropped);
        QCOMPARE(loaded.grid.at(lastColumn, lastRow), 1.0);
    }
    compareWithReference(std::string_view(text.constData(), text.size()), 4096);
}

void tst_ImageLoader::fieldsPastTheLastColumnAreOnlyScanned_data()
{
    QTest::addColumn<QByteArray>("tail");  // after the 375 values of each row
    QTest::newRow("junk") << QByteArray("\tabc 12.5e3\t&H1F").repeated(2000);
    QTest::newRow("decimals") << QByteArray("\t-1234.5").repeated(2000);
    QTest::newRow("blanks, then a value") << QByteArray("\t \n\t\t") + QByteArray("\t77").repeated(2000);
}

void tst_ImageLoader::fieldsPastTheLastColumnAreOnlyScanned()
{
    QFETCH(QByteArray, tail);
    std::string text = fullImageText("123");
    for (std::size_t rowEnd = text.find('\r'); rowEnd != std::string::npos; rowEnd = text.find('\r', rowEnd + tail.size() + 1))
        text.insert(rowEnd, tail.toStdString());
    const Loaded loaded = load(text, 1 << 16, ImageGrid());
    // Only fields near a block's end go through the number reader, none of the long tails.
    QVERIFY2(loaded.bytesReadSlowly < tail.size(), qPrintable(QString::number(loaded.bytesReadSlowly)));
    QVERIFY(loaded.cropped);
    QVERIFY(loaded.grid == filledWith(123));
    compareWithReference(text, 1 << 16);
}

void tst_ImageLoader::sampleRoundTrip()
{
    const ImageGrid field = starField(1);
    const Loaded loaded = load(imageFileText(field), 65536, filledWith(-1));
    QVERIFY(loaded.grid == field);
    double brightest = 0, faintest = 65535;
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x) {
            brightest = std::max(brightest, field.at(x, y));
            faintest = std::min(faintest, field.at(x, y));
        }
    QVERIFY(faintest > 0 && brightest <= 65535 && brightest > 20 * faintest);  // stars well above the sky
}

void tst_ImageLoader::lastLineTabsFromTheEnd_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<bool>("rowEndFound");
    QTest::newRow("after the last CR") << QByteArray("1\t2\r\n3\t4\t5") << 4 << 2 << true;
    QTest::newRow("a final CR") << QByteArray("1\t2\r") << 3 << 0 << true;
    QTest::newRow("no CR at all") << QByteArray("1\t2\t3") << 2 << 2 << false;
    QTest::newRow("held at enough") << QByteArray("\r").append(QByteArray("\t").repeated(20)) << 7 << 10 << false;
}

void tst_ImageLoader::lastLineTabsFromTheEnd()
{
    QFETCH(QByteArray, text);
    QFETCH(int, blockSize);
    LastLineTabs line(10);
    bool going = true;
    for (qsizetype end = text.size(); going && end > 0; end -= blockSize) {
        const qsizetype from = std::max<qsizetype>(0, end - blockSize);
        going = line.takeBefore(std::string_view(text.constData() + from, static_cast<std::size_t>(end - from)));
    }
    QTEST(int(line.tabs()), "tabs");
    QTEST(line.rowEndFound(), "rowEndFound");
}

int main(int argc, char* argv[])
{
    // CRESCENT_LOADER_PATH names the path to test; the test command runs this once for each.
    if (const QByteArray asked = qgetenv("CRESCENT_LOADER_PATH"); !asked.isEmpty()) {
        const auto path = ImageLoader::pathNamed(asked.toStdString());
        if (!path) {
            std::fprintf(stderr, "CRESCENT_LOADER_PATH names no loader path: %s\n", asked.constData());
            return 2;
        }
        ImageLoader::limitPath(*path);
    }
    tst_ImageLoader test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_imageloader.moc"
