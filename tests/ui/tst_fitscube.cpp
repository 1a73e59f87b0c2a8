// A FITS file of several HDUs with a cube in it: the plane and HDU keys, crescent --hdu/--plane,
// the header window following the HDU shown, the facts of what is shown and the saved picture's.
#include "fitsframes.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "app/commandline.h"
#include "fits/framehandlers.h"
#include "fits/headerwindow.h"
#include "save/picturesavehandlers.h"

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <cstdio>

using namespace crescent;

namespace {

// The fixed start of the window title. A loaded file's name follows it after " - ", and for a FITS
// frame the facts of what is shown come after that.
const QString caption = QStringLiteral("Crescent CCD Viewer");
// The cube is larger than the 375 x 242 cell grid both ways, so its window is a crop with room to
// move: 25 columns and 58 rows. Three planes give a first, a middle and a last one to step
// between.
constexpr long cubeWidth = 400, cubeHeight = 300, cubePlanes = 3;

// Whole counts that tell the planes and the pixels apart.
double cubeValue(long x, long y, long plane) { return double(10000 * plane + x + 7 * (y % 50)); }
// At most 3 * 50 + 20 = 170, while the smallest cube value is above 10000, so a cell tells which
// HDU it was read from.
double imageValue(long x, long y) { return double(3 * x + y); }

// HDU 0 a header alone, HDU 1 "SCI" a 400 x 300 x 3 cube of 32-bit integers, HDU 2 "ERR" a
// 50 x 20 16-bit image, HDU 3 a header alone again.
bool writeCubeFile(const QString& path)
{
    FitsFrame primary;
    primary.bitpix = 8;
    FitsFrame cube;
    cube.bitpix = 32;
    cube.width = cubeWidth;
    cube.height = cubeHeight;
    cube.moreAxes = {cubePlanes};
    // FITS order: x runs fastest, then y, then the plane. The 400 * 300 * 3 = 360000 values must
    // be pushed in this order, or cubeValue no longer gives the pixel at its coordinates.
    for (long plane = 1; plane <= cubePlanes; ++plane)
        for (long y = 1; y <= cubeHeight; ++y)
            for (long x = 1; x <= cubeWidth; ++x)
                cube.stored.push_back(cubeValue(x, y, plane));
    cube.keys = {{"EXTNAME", std::string("SCI")}};
    FitsFrame errors = frameOf(16, 50, 20, imageValue);
    errors.keys = {{"EXTNAME", std::string("ERR")}};
    FitsFrame empty;
    empty.bitpix = 8;
    // The order of this list is the HDU numbering 0..3 that the tests, the --hdu rows and the
    // expected messages count on.
    return writeFitsFile(path, {primary, cube, errors, empty});
}

// Loads and then draws. The DISPLAY click matters to the tests that compare the picture or the
// status line, since loading by itself does not draw.
void load(WindowFixture& f, const QString& name)
{
    f.ui().Text1->setText(name);
    f.ui().Loadbutton->click();
    f.ui().Display->click();
}

// The key goes to the main window itself, not to a child with the focus. The tests that use it
// show and activate the window first.
void press(WindowFixture& f, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&f.window(), key, modifiers);
}

// The facts the caption gives off the picture.
QString facts(WindowFixture& f)
{
    // Cuts the fixed start off the title, so "Crescent CCD Viewer - cube.fits - HDU 1 (SCI), ..."
    // gives "HDU 1 (SCI), ...". A title with another start comes back whole behind "caption: ",
    // which matches no expected facts and shows in the failure message what the title was.
    const QString title = f.window().windowTitle();
    const QString start = caption + QStringLiteral(" - cube.fits - ");
    return title.startsWith(start) ? title.mid(start.size()) : QStringLiteral("caption: ") + title;
}

// Grid cell (0, 0) is the window's top-left FITS pixel.
double topLeftValue(WindowFixture& f) { return f.state().imgdata.at(0, 0); }

}  // namespace

// Each test builds its own WindowFixture and cube file, so none depends on what another left
// behind. Q_OBJECT in a .cpp file needs the include of the .moc at the end.
class tst_FitsCube : public QObject {
    Q_OBJECT
private slots:
    void planeKeysKeepTheViewAndTheSettings();
    void hduKeysOpenTheOtherImages();
    // Qt Test pairs a slot with the one of the same name plus _data: that one fills the table, and
    // the test then runs once per row.
    void commandLineChoosesHduAndPlane_data();
    void commandLineChoosesHduAndPlane();
    void headerWindowFollowsTheHdu();
    void statusLineSaysTheFacts();
    void savedPictureNamesThePart();
};

void tst_FitsCube::planeKeysKeepTheViewAndTheSettings()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(writeCubeFile(f.path(QStringLiteral("cube.fits"))));
    load(f, f.path(QStringLiteral("cube.fits")));
    // The centred crop: the corner is 1 + (400 - 375) / 2 = 13 and 1 + (300 - 242) / 2 = 30, the
    // far corner 13 + 374 = 387 and 30 + 241 = 271.
    QCOMPARE(facts(f), QStringLiteral("HDU 1 (SCI), plane 1 of 3, frame 400 x 300, bin 1, window 13,30 to 387,271"));
    // Grid rows run down while FITS rows run up, so the top-left cell is row 271, the window's
    // highest, not row 30.
    QCOMPARE(topLeftValue(f), cubeValue(13, 271, 1));

    press(f, Qt::Key_Right, Qt::ControlModifier);  // a quarter grid: 93 columns
    // Range bars set by hand before the plane changes. If a plane step ranged the picture anew, as
    // an HDU step does, the two values checked after it would be lost.
    f.ui().Darkest->setValue(150);
    f.ui().Brightest->setValue(600);
    // 13 + 93 would be 106, but the last corner that keeps 375 columns inside the frame is 400 -
    // 375 + 1 = 26.
    const QString window = QStringLiteral("window 26,30 to 400,271");  // held at the frame's edge
    QVERIFY2(facts(f).endsWith(window), qPrintable(facts(f)));

    press(f, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(facts(f), QStringLiteral("HDU 1 (SCI), plane 2 of 3, frame 400 x 300, bin 1, ") + window);
    QCOMPARE(topLeftValue(f), cubeValue(26, 271, 2));
    QCOMPARE(f.ui().Darkest->value(), 150);
    QCOMPARE(f.ui().Brightest->value(), 600);

    press(f, Qt::Key_PageDown, Qt::ControlModifier);
    press(f, Qt::Key_PageDown, Qt::ControlModifier);  // past the last plane: nothing
    QCOMPARE(topLeftValue(f), cubeValue(26, 271, 3));
    // One step back from the last plane must give plane 2. Had the refused step still been
    // counted, this would land on plane 3.
    press(f, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(topLeftValue(f), cubeValue(26, 271, 2));
    QVERIFY(facts(f).startsWith(QStringLiteral("HDU 1 (SCI), plane 2 of 3")));
}

void tst_FitsCube::hduKeysOpenTheOtherImages()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(writeCubeFile(f.path(QStringLiteral("cube.fits"))));
    load(f, f.path(QStringLiteral("cube.fits")));
    // Leaves plane 1 on purpose: the return to this HDU below expects plane 1 and the centred
    // window, so neither the plane nor the pan is remembered across HDUs.
    press(f, Qt::Key_PageDown, Qt::ControlModifier);
    f.ui().Darkest->setValue(900);

    press(f, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(facts(f), QStringLiteral("HDU 2 (ERR), frame 50 x 20, bin 1, window 1,1 to 50,20"));
    // The whole 50 x 20 image fits the grid, so its top-left cell is pixel (1, 20): 3 * 1 + 20 =
    // 23.
    QCOMPARE(f.state().imgdata.at(0, 0), imageValue(1, 20));
    QVERIFY(f.ui().Darkest->value() < 900);  // auto-ranged as a load is
    QCOMPARE(f.state().extent.columns, 50);
    // Drawn at once, as the plane keys draw.
    const QString drawn = firstGreyMismatch(*f.ui().Picture1, f.state().imgdata, f.state().range.darkval,
                                            f.state().range.brightval);
    QVERIFY2(drawn.isEmpty(), qPrintable(drawn));

    // HDU 3 holds no data: there is no later image.
    press(f, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(statusShows(f.window(), QStringLiteral("NO OTHER HDU")));
    QVERIFY2(f.ui().LStext->toolTip().contains(QStringLiteral("cube.fits has no image HDU with data after HDU 2.")),
             qPrintable(f.ui().LStext->toolTip()));
    // A refused step leaves the image in the grid as it was, not emptied.
    QCOMPARE(f.state().imgdata.at(0, 0), imageValue(1, 20));

    press(f, Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(facts(f), QStringLiteral("HDU 1 (SCI), plane 1 of 3, frame 400 x 300, bin 1, window 13,30 to 387,271"));
    press(f, Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);  // HDU 0 is a header alone
    QVERIFY(statusShows(f.window(), QStringLiteral("NO OTHER HDU")));
}

void tst_FitsCube::commandLineChoosesHduAndPlane_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("facts");  // the caption's, or "" when no frame is shown
    QTest::addColumn<QString>("error");  // what standard error says after the file's name
    const QString cube = QStringLiteral("cube.fits");
    // HDU 0 is a header alone, so the default is HDU 1, the first with data, and not simply the
    // first in the file.
    QTest::newRow("the first image by default") << QStringList{} << cube << "HDU 1 (SCI), plane 1 of 3" << "";
    QTest::newRow("a plane") << QStringList{"--plane", "3"} << cube << "HDU 1 (SCI), plane 3 of 3" << "";
    // The joined form --hdu=2; the other rows pass the option and its number as two arguments.
    QTest::newRow("an HDU") << QStringList{"--hdu=2"} << cube << "HDU 2 (ERR), frame 50 x 20" << "";
    QTest::newRow("no such HDU") << QStringList{"--hdu", "5"} << cube << "" << "has no HDU 5 (its HDUs are 0..3)";
    QTest::newRow("no such plane") << QStringList{"--plane", "4"} << cube << ""
                                   << "has 3 planes; there is no plane 4";
    // HDU 3 exists but is empty, which must be told apart from a number past the end such as 5.
    QTest::newRow("an HDU without data") << QStringList{"--hdu", "3"} << cube << "" << "HDU 3 holds no image data";
    QTest::newRow("a text image") << QStringList{"--plane", "2"} << "plain.dat" << ""
                                  << "a text image, not FITS: --hdu and --plane choose nothing in it";
}

void tst_FitsCube::commandLineChoosesHduAndPlane()
{
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    QFETCH(QString, facts);
    QFETCH(QString, error);
    WindowFixture f;
    QVERIFY(writeCubeFile(f.path(QStringLiteral("cube.fits"))));
    f.writeFile(QStringLiteral("plain.dat"), "1\t2\r\n3\t4\r\n");
    const QString path = f.path(name);
    std::vector<std::string> arguments;
    for (const QString& option : options)
        arguments.push_back(option.toStdString());
    arguments.push_back(path.toStdString());
    const CommandLine line = parseCommandLine(arguments);
    QCOMPARE(line.request, CommandLine::Request::Open);

    // startWith takes the stream for its messages, so a temporary file stands in for standard
    // error and can be read back.
    std::FILE* err = std::tmpfile();
    QVERIFY(err);
    startWith(f.window(), line, err);
    // A stream that was just written must be repositioned before it is read, and the text starts
    // at the beginning.
    std::rewind(err);
    char said[512] = {};
    // Reads at most 511 bytes. A longer message would be cut here and fail the exact comparison
    // below.
    const size_t length = std::fread(said, 1, sizeof said - 1, err);
    std::fclose(err);
    const QString stderrText = QString::fromLocal8Bit(said, qsizetype(length));
    if (error.isEmpty()) {
        QCOMPARE(stderrText, QString());
        // The leading :: is needed, as the local QString facts fetched from the row hides the
        // function of that name.
        QVERIFY2(::facts(f).startsWith(facts), qPrintable(::facts(f)));
    } else {
        // An exact match, newline included: one message and nothing after it.
        QCOMPARE(stderrText, QStringLiteral("crescent: %1: %2\n").arg(path, error));
        // The text image row is left out of this check, because its refusal is about the options
        // and not about reading FITS.
        if (name == QStringLiteral("cube.fits"))
            QVERIFY(statusShows(f.window(), QStringLiteral("CANNOT READ FITS")));
        QVERIFY(!f.window().frames().hasFrame());
    }
}

void tst_FitsCube::headerWindowFollowsTheHdu()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(writeCubeFile(f.path(QStringLiteral("cube.fits"))));
    load(f, f.path(QStringLiteral("cube.fits")));
    press(f, Qt::Key_H, Qt::ControlModifier);
    HeaderWindow& header = f.window().headerWindow();
    QVERIFY(header.isVisible());
    QCOMPARE(header.windowTitle(), QStringLiteral("Crescent Header - cube.fits"));
    auto* cards = header.findChild<QPlainTextEdit*>(QStringLiteral("headerCards"));
    // FITS pads a string value to at least eight characters inside its quotes, hence the blank
    // after SCI instead of a closing quote.
    QVERIFY(cards->toPlainText().contains(QStringLiteral("EXTNAME = 'SCI ")));

    press(f, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(cards->toPlainText().contains(QStringLiteral("EXTNAME = 'ERR ")));
    // The new HDU's cards replace the old ones; a window that appended them would still hold SCI.
    QVERIFY(!cards->toPlainText().contains(QStringLiteral("'SCI ")));

    // A text image has no header: the window says so.
    f.writeFile(QStringLiteral("plain.dat"), "1\t2\r\n3\t4\r\n");
    load(f, f.path(QStringLiteral("plain.dat")));
    QCOMPARE(cards->toPlainText(), QString());
    QVERIFY(cards->placeholderText().startsWith(QStringLiteral("No FITS header")));
    QCOMPARE(header.windowTitle(), QStringLiteral("Crescent Header - plain.dat"));
}

void tst_FitsCube::statusLineSaysTheFacts()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(writeCubeFile(f.path(QStringLiteral("cube.fits"))));
    load(f, f.path(QStringLiteral("cube.fits")));
    // Binned 2, the frame takes 200 x 150 cells and fits the grid, so the window becomes the whole
    // frame, 1,1 to 400,300.
    press(f, Qt::Key_Minus, Qt::ControlModifier);
    // Here the facts follow the file's full path, where the caption gives its bare name.
    const QString said = f.path(QStringLiteral("cube.fits"))
        + QStringLiteral(": HDU 1 (SCI), plane 1 of 3, frame 400 x 300, bin 2, window 1,1 to 400,300");
    QVERIFY2(f.ui().LStext->toolTip().endsWith(said), qPrintable(f.ui().LStext->toolTip()));
    QCOMPARE(f.ui().LStext->accessibleDescription(), said);

    // A text image taken in its place takes the facts away.
    const QString description = f.ui().LStext->accessibleDescription();
    f.writeFile(QStringLiteral("plain.dat"), "1\t2\r\n3\t4\r\n");
    load(f, f.path(QStringLiteral("plain.dat")));
    QVERIFY(!f.ui().LStext->toolTip().contains(QStringLiteral("HDU")));
    QVERIFY(f.ui().LStext->accessibleDescription() != description);
    QCOMPARE(f.window().windowTitle(), caption + QStringLiteral(" - plain.dat"));
}

void tst_FitsCube::savedPictureNamesThePart()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(writeCubeFile(f.path(QStringLiteral("cube.fits"))));
    load(f, f.path(QStringLiteral("cube.fits")));
    press(f, Qt::Key_PageDown, Qt::ControlModifier);
    press(f, Qt::Key_Minus, Qt::ControlModifier);
    const QString saved = f.path(QStringLiteral("picture.png"));
    // Passes the path straight to the save handler; the picture is then read back from disk, so
    // the texts checked are those in the file.
    f.window().pictureSave().saveTo(saved);
    const QImage reader(saved);
    QCOMPARE(reader.text(QStringLiteral("HDU")), QStringLiteral("1 (SCI)"));
    QCOMPARE(reader.text(QStringLiteral("Plane")), QStringLiteral("2 of 3"));
    QCOMPARE(reader.text(QStringLiteral("Bin factor")), QStringLiteral("2"));
    QCOMPARE(reader.text(QStringLiteral("Window")), QStringLiteral("1,1 to 400,300 (FITS pixels)"));

    // A text image's picture names none of them.
    f.writeFile(QStringLiteral("plain.dat"), "1\t2\r\n3\t4\r\n");
    load(f, f.path(QStringLiteral("plain.dat")));
    // Saved over the first picture, so texts left from the cube would show up here.
    f.window().pictureSave().saveTo(saved);
    const QImage plain(saved);
    QVERIFY(plain.text(QStringLiteral("HDU")).isEmpty());
    QVERIFY(plain.text(QStringLiteral("Window")).isEmpty());
    // Shows that the picture was written and read with its texts. Without this, the empty results
    // above would also come from an image that failed to load.
    QVERIFY(!plain.text(QStringLiteral("Software")).isEmpty());
}

QTEST_MAIN(tst_FitsCube)
#include "tst_fitscube.moc"
