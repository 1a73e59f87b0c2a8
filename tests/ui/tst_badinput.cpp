// Bad input through the real main window: the program stays responsive, the status line says
// what went wrong, and the image, the settings and the picture stay as they were.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "core/numbers.h"
#include "display/colourschemes.h"
#include "filters/kernels.h"
#include "ui/filenames.h"
#include "ui/filelists.h"
#include "ui/picturesurface.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace crescent;

namespace {

// What bad input must leave alone.
struct Kept {
    // The copies have to be taken after loadEarlierImageAndSettings and before the bad input is
    // loaded; any later and the changed state would be compared with itself.
    explicit Kept(WindowFixture& f)
        : imgdata(f.state().imgdata), colortab(f.state().colortab), darkval(f.state().range.darkval),
          brightval(f.state().range.brightval), boosts(f.state().range.boosts), zoomfac(f.state().zoom.zoomfac),
          darkest(f.ui().Darkest->value()), brightest(f.ui().Brightest->value()),
          picture(f.ui().Picture1->image())
    {
    }
    // The whole grid, which also serves a good load: fileInput overlays the cells of the file on
    // this copy to get the image it expects.
    ImageGrid imgdata;
    ColourTable colortab;
    double darkval, brightval;
    Boosts boosts;
    float zoomfac;
    // Scroll bar positions, held apart from darkval and brightval, which are image values: after a
    // good load the bars stand at 0 and 1000 while the range runs from 0 to 65535.
    int darkest, brightest;
    QImage picture;
};

// Used where a name could not be opened. The grids, tables and pictures are compared with QVERIFY,
// so a failure says only that they differ; the numbers go through QCOMPARE, which prints both
// values.
void verifyKept(WindowFixture& f, const Kept& before)
{
    QVERIFY(f.state().imgdata == before.imgdata);
    QVERIFY(f.state().colortab == before.colortab);
    QCOMPARE(f.state().range.darkval, before.darkval);
    QCOMPARE(f.state().range.brightval, before.brightval);
    QCOMPARE(f.state().range.boosts.darkexp, before.boosts.darkexp);
    QCOMPARE(f.state().range.boosts.midexp, before.boosts.midexp);
    QCOMPARE(f.state().range.boosts.brightexp, before.boosts.brightexp);
    QCOMPARE(f.state().zoom.zoomfac, before.zoomfac);
    QCOMPARE(f.ui().Darkest->value(), before.darkest);
    QCOMPARE(f.ui().Brightest->value(), before.brightest);
    QVERIFY(f.ui().Picture1->image() == before.picture);
}

// How a row's input comes to be.
enum class Source {
    Missing,         // a name nothing has
    Directory,       // a directory of that name
    Unreadable,      // a file without read permission
    Pipe,            // a named pipe, which would wait for a writer
    Typed,           // the contents in a file whose name is typed into Text1
    Listed,          // the contents in a file chosen in File1 (any bytes in the name)
    OwnExecutable,   // a copy of this compiled test program
    DigitsNoEnd,     // one field of digits and no separator at all
};

// One grid cell the loader is expected to set: x is the field's place in its row and y the row,
// both from 0, so {1, 0, 22} is the second field of the first row.
struct Cell {
    int x, y;
    double value;
};

// 100 * 1048576 = 104857600 bytes.
constexpr qsizetype longFieldBytes = 100 << 20;

// The image loaded before the bad input, and settings a user had made since.
void loadEarlierImageAndSettings(WindowFixture& f)
{
    QByteArray text;
    for (int y = 0; y < gridHeight; ++y) {
        // Neighbouring cells differ, so data shifted by a column or row shows up: (1, 0) holds 37,
        // (0, 1) holds 91 and (2, 3) holds 74 + 273 = 347. The remainder keeps each value below
        // 60000, inside the 0 to 65535 range.
        for (int x = 0; x < gridWidth; ++x)
            text += QByteArray::number((x * 37 + y * 91) % 60000) + '\t';
        text += "\r\n";
    }
    f.ui().Text1->setText(f.writeFile(QStringLiteral("earlier.dat"), text));
    QTest::mouseClick(f.ui().Loadbutton, Qt::LeftButton);
    // The last cell is right only if the whole grid was read, so the "stays as it was" checks
    // start from a full image.
    QCOMPARE(f.state().imgdata.at(lastColumn, lastRow), double((lastColumn * 37 + lastRow * 91) % 60000));
    // None of these settings equals what a load resets it to (0, 1000, white on black, 0, 0 and a
    // zoom of 1). That lets fileInput tell a setting that was kept from one that was reset.
    f.ui().Darkest->setValue(120);
    f.ui().Brightest->setValue(800);
    f.ui().Falserainbow->setChecked(true);
    f.ui().Dboost->setValue(30);
    f.ui().Mboost->setValue(-20);
    f.state().zoom.zoomfac = 2;
    // The display pass comes after the settings, so the picture that Kept copies is drawn with
    // them.
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
}

// Writes a file whose name may be any bytes, which QFile cannot name.
bool writeBytesNamed(const QString& directory, const QByteArray& name, const QByteArray& contents)
{
    // The path is put together as bytes and goes straight to open(), so a name that is not UTF-8
    // reaches the disk unchanged.
    const QByteArray path = bytesOfName(directory) + '/' + name;
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    // One call has to take everything: a short write counts as a failure, as does -1.
    const bool written = ::write(descriptor, contents.constData(), std::size_t(contents.size())) == contents.size();
    // close() is the left operand so that it runs even when the write failed; its own error makes
    // the result false too.
    return ::close(descriptor) == 0 && written;
}

// Makes the row's input and returns the name to load.
QString makeInput(WindowFixture& f, Source source, const QByteArray& name, const QByteArray& contents)
{
    // A folder of its own below the fixture's path, which chooseName later opens in Dir1.
    const QString directory = f.path(QStringLiteral("input"));
    QDir().mkpath(directory);
    // The name goes through bytes and back rather than through a UTF-8 conversion, so that
    // bytesOfName(full) gives the same bytes again for chmod, mkfifo and unlink.
    const QString full = nameFromBytes(bytesOfName(directory) + '/' + name);
    switch (source) {
    case Source::Missing:
        break;
    case Source::Directory:
        QDir().mkpath(full);
        break;
    case Source::Unreadable:
        // The file has to be written before its mode becomes 0, since chmod needs a file to act
        // on.
        writeBytesNamed(directory, name, contents);
        ::chmod(bytesOfName(full).constData(), 0);
        break;
    case Source::Pipe:
        ::mkfifo(bytesOfName(full).constData(), 0644);
        break;
    case Source::Typed:
    case Source::Listed:
        writeBytesNamed(directory, name, contents);
        break;
    case Source::OwnExecutable:
        QFile::copy(QCoreApplication::applicationFilePath(), full);
        break;
    case Source::DigitsNoEnd:
        // The contents column is not used here. Making the digits now keeps the large array out of
        // the data table, where it would stay in memory through all the rows.
        writeBytesNamed(directory, name, QByteArray(longFieldBytes, '7'));
        break;
    }
    return full;
}

// Removes the input at the end of its row: QTemporaryDir cannot see a name that is not UTF-8.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(const QString& name) : bytes_(bytesOfName(name)) {}
    // The result of unlink is not needed: for the missing file there is nothing to remove, and a
    // directory is not removed by unlink at all.
    ~RemovedAtEnd() { ::unlink(bytes_.constData()); }
    // A copy would unlink the same name a second time.
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    QByteArray bytes_;
};

// Puts the name into Text1 as the user would: chosen in the file list, or typed.
void chooseName(WindowFixture& f, Source source, const QString& full, const QByteArray& name)
{
    if (source != Source::Listed) {
        f.ui().Text1->setText(full);
        return;
    }
    // Setting the path lists the folder in File1, so makeInput must have made the file by now.
    f.ui().Dir1->setPath(f.path(QStringLiteral("input")));
    // An exact match takes the star in "*.dat" as a plain character; a wildcard match would take
    // it as a pattern.
    const QList<QListWidgetItem*> items = f.ui().File1->findItems(nameFromBytes(name), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // visualItemRect gives its rectangle in the viewport's coordinates, so the click has to go to
    // the viewport and not to the list itself.
    QTest::mouseClick(f.ui().File1->viewport(), Qt::LeftButton, {}, f.ui().File1->visualItemRect(items.front()).center());
    // The click must turn the listed name back into the full path, including a name whose bytes
    // are not UTF-8.
    QCOMPARE(f.ui().Text1->text(), full);
}

}  // namespace

// The macro specialises a template of Qt's global namespace, so it stands after the unnamed
// namespace closes and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(std::vector<Cell>)

class tst_BadInput : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: it calls a _data slot once to fill the table, then the
    // slot without the suffix once per row. Each row builds a window of its own.
    void fileInput_data();
    void fileInput();
    void contourCount_data();
    void contourCount();
    void extremeValuesDisplay_data();
    void extremeValuesDisplay();
    void extremeValuesThroughFilters_data();
    void extremeValuesThroughFilters();
};

void tst_BadInput::fileInput_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");             // in the tip, when it cannot be opened
    QTest::addColumn<std::vector<Cell>>("loaded");   // the cells the file sets; all else stays
    // What the reader gives for a decimal number too large for a double, with the sign kept, in
    // place of infinity.
    const double largest = std::numeric_limits<double>::max();
    const QString cannotOpen = QStringLiteral("CANNOT OPEN FILE");
    const QString loadOk = QStringLiteral("LOAD OK");
    const QString cropped = QStringLiteral("LOAD OK - CROPPED");
    const std::vector<Cell> none;
    // The cells of "11\\t22\\r\\n": the tab ends the first field and the line end closes the
    // second. Cell (0, 0) goes from 0 to 11 and (1, 0) from 37 to 22.
    const std::vector<Cell> twoValues{{0, 0, 11}, {1, 0, 22}};

    // In the four rows that cannot be opened the loaded column is not read, because verifyKept
    // compares the whole grid. The reason needs only to be part of the tip.
    QTest::newRow("missing file") << Source::Missing << QByteArray("missing.dat") << QByteArray() << cannotOpen
                                  << "no such file" << none;
    QTest::newRow("directory") << Source::Directory << QByteArray("folder.dat") << QByteArray() << cannotOpen
                               << "a directory, not a file" << none;
    QTest::newRow("no read permission") << Source::Unreadable << QByteArray("locked.dat") << QByteArray("1\r\n")
                                        << cannotOpen << "Permission denied" << none;
    QTest::newRow("named pipe") << Source::Pipe << QByteArray("pipe.dat") << QByteArray() << cannotOpen
                                << "not a plain file" << none;

    QTest::newRow("name with spaces") << Source::Listed << QByteArray("my first image.dat")
                                      << QByteArray("11\t22\r\n") << loadOk << QString() << twoValues;
    QTest::newRow("name with quotes") << Source::Listed << QByteArray("M31 \"core\" 'b'.dat")
                                      << QByteArray("11\t22\r\n") << loadOk << QString() << twoValues;
    QTest::newRow("name with a star") << Source::Listed << QByteArray("*.dat") << QByteArray("11\t22\r\n") << loadOk
                                      << QString() << twoValues;
    QTest::newRow("typed name with a star") << Source::Typed << QByteArray("a*b.dat") << QByteArray("11\t22\r\n")
                                            << loadOk << QString() << twoValues;
    // A lone E9 before a space is no valid UTF-8 sequence, and FF and FE never occur in UTF-8.
    // Each hex escape is followed by a character that is no hex digit, which ends the escape.
    QTest::newRow("name not UTF-8") << Source::Listed << QByteArray("caf\xe9 \xff\xfe.dat")
                                    << QByteArray("11\t22\r\n") << loadOk << QString() << twoValues;

    QTest::newRow("empty file") << Source::Typed << QByteArray("empty.dat") << QByteArray() << loadOk << QString()
                                << none;
    // With no separator anywhere these bytes never make a finished field, so no cell is set.
    QTest::newRow("NUL bytes") << Source::Typed << QByteArray("nul.dat") << QByteArray(100000, '\0') << loadOk
                               << QString() << none;
    // The length 6 is given because the literal holds NUL bytes, and without it the array would
    // end at the first one. Both fields read as 0; the change shows in cell (1, 0), which held 37.
    QTest::newRow("NUL fields") << Source::Typed << QByteArray("nulfields.dat") << QByteArray("\0\0\t\0\r\n", 6)
                                << loadOk << QString() << std::vector<Cell>{{0, 0, 0}, {1, 0, 0}};
    // The bytes differ from build to build, so the status is left empty and fileInput asks only
    // that each cell be finite.
    QTest::newRow("compiled program") << Source::OwnExecutable << QByteArray("program.dat") << QByteArray()
                                      << QString() << QString() << none;

    QByteArray wideRow;
    for (int x = 0; x < 400; ++x)
        wideRow += "5\t";
    // Only the first gridWidth fields land, all in row 0. The rest are dropped and not carried on
    // into row 1, which must keep its earlier values.
    std::vector<Cell> wideCells;
    for (int x = 0; x < gridWidth; ++x)
        wideCells.push_back({x, 0, 5});
    QTest::newRow("row of 400 fields") << Source::Typed << QByteArray("wide.dat") << wideRow + "\r\n" << cropped
                                       << QString() << wideCells;
    // Each row is one field with no tab, so the line end alone closes it. Only column 0 changes,
    // and the rows past gridHeight are dropped.
    QByteArray tallColumn;
    std::vector<Cell> tallCells;
    for (int y = 0; y < 300; ++y)
        tallColumn += "6\r\n";
    for (int y = 0; y < gridHeight; ++y)
        tallCells.push_back({0, y, 6});
    QTest::newRow("300 rows") << Source::Typed << QByteArray("tall.dat") << tallColumn << cropped << QString()
                              << tallCells;
    // Each "5\\t" takes two bytes, so 2 * gridWidth bytes are exactly one full row. The 50 tabs
    // after it add fields with nothing in them, which do not count as cropped.
    QTest::newRow("empty fields beyond the grid") << Source::Typed << QByteArray("trailing.dat")
                                                  << wideRow.left(2 * gridWidth) + QByteArray(50, '\t') + "\r\n"
                                                  << loadOk << QString() << wideCells;
    // The digits run to the end of the file without a separator, so the field is never finished
    // and the image stays as it was.
    QTest::newRow("long field, no separator") << Source::DigitsNoEnd << QByteArray("long.dat") << QByteArray()
                                              << loadOk << QString() << none;

    // The &H number has 20 hex digits, 80 bits all set: 2^80 - 1, which as a double rounds to
    // 2^80. D marks an exponent just as E does, and 1e-999 is too small for a double and becomes
    // 0.
    QTest::newRow("values past a double") << Source::Typed << QByteArray("extreme.dat")
        << QByteArray("1E999\t-1E999\t&HFFFFFFFFFFFFFFFFFFFF\t1D308\t1e15\t-1e15\t1e-999\r\n") << loadOk << QString()
        << std::vector<Cell>{{0, 0, largest}, {1, 0, -largest}, {2, 0, 0x1p80}, {3, 0, 1e308},
                             {4, 0, 1e15}, {5, 0, -1e15}, {6, 0, 0}};
}

// A name that cannot be read changes nothing; a file that can is read by the file rules, and
// only its cells and the settings a load resets change. The picture waits for the display.
void tst_BadInput::fileInput()
{
    QFETCH(Source, source);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    QFETCH(std::vector<Cell>, loaded);
    if (source == Source::Unreadable && ::geteuid() == 0)
        QSKIP("root reads any file whatever its permissions, so there is no unreadable file to try");
    WindowFixture f;
    f.showAndActivate();
    loadEarlierImageAndSettings(f);
    const Kept before(f);
    const QString full = makeInput(f, source, name, contents);
    // Declared after f and so destroyed before it: the input is gone by the time the fixture
    // cleans up, also when a failed check returns early.
    const RemovedAtEnd removed(full);
    chooseName(f, source, full, name);

    QTest::mouseClick(f.ui().Loadbutton, Qt::LeftButton);
    // Checked before the branch because it holds either way: loading does not draw, and only the
    // Display click at the end may change the picture.
    QVERIFY(f.ui().Picture1->image() == before.picture);
    if (status == QStringLiteral("CANNOT OPEN FILE")) {
        QVERIFY(statusShows(f.window(), status));
        // The status line has just the short message; the tool tip adds the name, in the form
        // shownName gives it, and after a colon the reason.
        const QString tip = f.ui().LStext->toolTip();
        QVERIFY2(tip.startsWith(QStringLiteral("CANNOT OPEN ") + shownName(full) + QStringLiteral(": ")), qPrintable(tip));
        QVERIFY2(tip.contains(reason), qPrintable(tip));
        verifyKept(f, before);
    } else {
        if (status.isEmpty())  // bytes of no set layout: whichever of the two the rows and fields give
            QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK")) ||
                    statusShows(f.window(), QStringLiteral("LOAD OK - CROPPED")));
        else
            QVERIFY(statusShows(f.window(), status));
        // A good load puts the settings back: the bars from 120 and 800, the colours from the
        // rainbow, the boosts from 30 and -20 and the zoom from 2.
        QCOMPARE(f.ui().Darkest->value(), 0);
        QCOMPARE(f.ui().Brightest->value(), 1000);
        QCOMPARE(f.state().range.darkval, 0.0);
        QCOMPARE(f.state().range.brightval, 65535.0);
        QVERIFY(f.ui().Whiteonblack->isChecked());
        QVERIFY(f.state().colortab == positiveGrey());
        QCOMPARE(f.ui().Dboost->value(), 0);
        QCOMPARE(f.ui().Mboost->value(), 0);
        QCOMPARE(f.state().zoom.zoomfac, 1.0f);
        // Starting from the earlier image also checks the cells the file does not mention: after
        // "11\\t22" cell (2, 0) must still be 74.
        ImageGrid expected = before.imgdata;
        for (const Cell& cell : loaded)
            expected.at(cell.x, cell.y) = cell.value;
        for (int y = 0; y < gridHeight; ++y)
            for (int x = 0; x < gridWidth; ++x) {
                const double value = f.state().imgdata.at(x, y);
                // An infinity or NaN fails for any source, while the exact value is compared only
                // where the contents are known.
                if (!std::isfinite(value) || (source != Source::OwnExecutable && value != expected.at(x, y)))
                    QFAIL(qPrintable(QStringLiteral("cell %1, %2: %3").arg(x).arg(y).arg(value)));
            }
    }
    // Still answering: the next display pass runs as ever.
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
}

void tst_BadInput::contourCount_data()
{
    QTest::addColumn<QString>("numlevels");
    // The expected width of a band in levels: 1000 makes one band of the whole scale, for a count
    // that is zero, negative or no number; 1 is the narrowest, for a huge count.
    QTest::addColumn<int>("contstep");
    QTest::newRow("0") << "0" << 1000;
    QTest::newRow("-5") << "-5" << 1000;
    QTest::newRow("abc") << "abc" << 1000;
    QTest::newRow("empty") << "" << 1000;
    QTest::newRow("1e9") << "1e9" << 1;
    QTest::newRow("1e400") << "1e400" << 1;
    // Past the range of a double the sign still decides: -1e400 is treated like -5, and 1e400 like
    // 1e9.
    QTest::newRow("-1e400") << "-1e400" << 1000;
    QTest::newRow("&HFFFFFFFFFFFFFFFFFFFF") << "&HFFFFFFFFFFFFFFFFFFFF" << 1;
}

// No message for a count that is no count: one level, or bands one level wide.
void tst_BadInput::contourCount()
{
    QFETCH(QString, numlevels);
    QFETCH(int, contstep);
    WindowFixture f;
    f.showAndActivate();
    f.ui().Contour->setChecked(true);
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    // Taken before the typing, to show below that a new count changes the colour table but not the
    // picture already drawn.
    const QImage picture = f.ui().Picture1->image();
    // With the old text selected, the first key typed replaces it; otherwise the keys would be
    // added to the old count.
    f.ui().numlevels->selectAll();
    // The keys arrive one at a time, so "-1e400" also passes through "-", "-1" and "-1e". No
    // Return follows, so the table has to keep up with the typing itself.
    QTest::keyClicks(f.ui().numlevels, numlevels);
    // Typing an empty string sends no key and would leave the old count selected, so the field is
    // cleared directly.
    if (numlevels.isEmpty())
        f.ui().numlevels->clear();
    QVERIFY(f.state().colortab == contourBands(static_cast<std::int16_t>(contstep)));
    QVERIFY(f.ui().Picture1->image() == picture);
    // This is still the message of the first display pass: the typed count has put nothing in its
    // place.
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
}

void tst_BadInput::extremeValuesDisplay_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("1E999") << QByteArray("1E999");
    QTest::newRow("-1E999") << QByteArray("-1E999");
    QTest::newRow("1D308") << QByteArray("1D308");
    QTest::newRow("&HFFFFFFFFFFFFFFFFFFFF") << QByteArray("&HFFFFFFFFFFFFFFFFFFFF");
    QTest::newRow("1e15") << QByteArray("1e15");
    QTest::newRow("-1e15") << QByteArray("-1e15");
}

// Any value the reader can give draws at level 0 or 1000, magnified or not.
void tst_BadInput::extremeValuesDisplay()
{
    QFETCH(QByteArray, field);
    // The field goes through the reader's own number parser and not through a file, so the grid
    // holds just what a load could have given: for 1E999 the largest double.
    const double value = parsenum(std::string_view(field.constData(), field.size()));
    WindowFixture f;
    f.showAndActivate();
    f.ui().Whiteonblack->setChecked(true);
    // In a flat image each pixel must show the same shade, so one pixel is enough to check, and
    // magnifying has no other value to mix in.
    f.state().imgdata.fill(value);
    // With white on black, level 1000 is white and level 0 black: 1e15 lies far above the range
    // and draws white, -1e15 far below it and draws black.
    const QRgb expected = value > 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    for (const float zoomfac : {1.0f, 10.0f}) {
        f.state().zoom.zoomfac = zoomfac;
        // The zoom is centred on the middle of the grid; at a factor of 1 and of 10 the result
        // must be the same.
        f.state().zoom.zoomx = gridWidth / 2;
        f.state().zoom.zoomy = gridHeight / 2;
        QTest::mouseClick(f.ui().Display, Qt::LeftButton);
        QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
        QCOMPARE(f.ui().Picture1->image().pixel(50, 50), expected);
    }
}

void tst_BadInput::extremeValuesThroughFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("checkerboard");  // the field and its negative in turn
    QTest::addColumn<int>("centre");         // the filtered centre cell, -1 where sums overflow
    // Eight rows for each filter in the registry, so a newly registered filter is tested without a
    // change here.
    for (const Filter& registered : filterRegistry) {
        const char* const filter = registered.control.data();  // a literal: ends in NUL
        QTest::addRow("%s 1e15", filter) << filter << QByteArray("1e15") << false << 65535;
        QTest::addRow("%s -1e15", filter) << filter << QByteArray("-1e15") << false << 0;
        // Neighbours of opposite sign may cancel or not, depending on the filter's weights, so
        // only the range of the result is checked.
        QTest::addRow("%s 1e15 against -1e15", filter) << filter << QByteArray("1e15") << true << -1;
        QTest::addRow("%s 1E999", filter) << filter << QByteArray("1E999") << false << -1;
        QTest::addRow("%s -1E999", filter) << filter << QByteArray("-1E999") << false << -1;
        QTest::addRow("%s 1E999 against -1E999", filter) << filter << QByteArray("1E999") << true << -1;
        QTest::addRow("%s &HFFFFFFFFFFFFFFFFFFFF", filter) << filter << QByteArray("&HFFFFFFFFFFFFFFFFFFFF") << false << 65535;
        // 1e308 fits in a double, but two of them add up to 2e308, past the largest of about
        // 1.8e308, so a sum can become infinite. 2^80 in the row above is far from that limit and
        // simply clamps to 65535.
        QTest::addRow("%s 1D308", filter) << filter << QByteArray("1D308") << false << -1;
    }
}

// A flat image, loaded from its file, filters to itself clamped to the display scale; sums
// that overflow to infinity or cancel to NaN still give a value of the scale, and the filter
// ends as usual.
void tst_BadInput::extremeValuesThroughFilters()
{
    QFETCH(QString, filter);
    QFETCH(QByteArray, field);
    QFETCH(bool, checkerboard);
    QFETCH(int, centre);
    WindowFixture f;
    f.showAndActivate();
    QByteArray text;
    for (int y = 0; y <= lastRow; ++y) {
        // With the checkerboard on, a cell whose x + y is odd gets a minus sign: (0, 0) is plain,
        // (1, 0) negative, (1, 1) plain again. The checkerboard rows must therefore give a field
        // that has no sign yet.
        for (int x = 0; x <= lastColumn; ++x)
            text += (checkerboard && (x + y) % 2 ? "-" + field : field) + '\t';
        text += "\r\n";
    }
    f.ui().Text1->setText(f.writeFile(QStringLiteral("extreme.dat"), text));
    QTest::mouseClick(f.ui().Loadbutton, Qt::LeftButton);
    QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK")));
    // For the checkerboard rows this needs the centre's x + y to be even, or the cell would hold
    // the negative.
    QCOMPARE(f.state().imgdata.at(gridWidth / 2, gridHeight / 2), parsenum(std::string_view(field.constData(), std::size_t(field.size()))));
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    // The registry's control has to be the object name of a check box in the window, since that is
    // how the box is found.
    f.window().findChild<QCheckBox*>(filter)->setChecked(true);
    QTest::mouseClick(f.ui().UseFilter, Qt::LeftButton);
    QVERIFY(statusShows(f.window(), QStringLiteral("Filter finished")));
    const std::int32_t filtered = f.state().filtdata.at(gridWidth / 2, gridHeight / 2);
    if (centre >= 0)
        QCOMPARE(filtered, centre);
    // Holds for the -1 rows too: an infinite or NaN sum must have become a whole number of the
    // display scale before it is stored.
    QVERIFY(filtered >= 0 && filtered <= 65535);
    QTest::mouseClick(f.ui().MakePerm, Qt::LeftButton);
    QVERIFY(statusShows(f.window(), QStringLiteral("Filter permanent")));
    // Only now does the filter's result replace the image; the whole number is stored as a double.
    QCOMPARE(f.state().imgdata.at(gridWidth / 2, gridHeight / 2), double(filtered));
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
}

// The tests work on widgets, so this main creates a QApplication first. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_BadInput)
#include "tst_badinput.moc"
