// FITS frames through "Load Image": read whatever the file's name, shown as a window of the
// frame, panned and binned from the keys and the wheel, named in the caption under the pointer.
#include "fitsframes.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "fits/framehandlers.h"
#include "range/autorange.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace crescent;

namespace {

// Whole counts that tell a pixel from its neighbours and from those a pan step away.
double countAt(long x, long y) { return double(x + 1000 * (y % 61)); }

// A 1000 x 600 unsigned 16-bit frame, as a camera writes it (BZERO 32768).
FitsFrame cameraFrame(long width = 1000, long height = 600)
{
    // Stores the count less 32768, which BZERO adds back on reading. Counts run from 1 to 1000 +
    // 60 * 1000 = 61000, so the stored values run from -32767 to 28232 and fit signed 16 bits.
    // Pixel (500, 300) has 300 % 61 = 56, so its count 56500 is stored as 23732.
    FitsFrame frame = frameOf(16, width, height, [](long x, long y) { return countAt(x, y) - 32768; });
    frame.keys = {{"BSCALE", 1.0}, {"BZERO", 32768.0}};
    return frame;
}

// Loads without drawing, so the load's own status message can be checked. Tests that need the
// picture click Display themselves.
void load(WindowFixture& f, const QString& name)
{
    f.ui().Text1->setText(name);
    f.ui().Loadbutton->click();
}

// The first grid cell that is not the frame's window with corner (left, bottom), unbinned,
// with 0 beyond it.
QString gridDifference(const ImageGrid& grid, long long left, long long bottom, int columns, int rows)
{
    // Walks the whole grid, not just the window, so stale cells beyond a small frame are found
    // too. Grid rows run down and FITS rows up: with bottom 180 and 242 rows, y 0 is row 421 and y
    // 241 is row 180. The comparison is exact because the counts are whole numbers.
    for (int y = 0; y < gridHeight; ++y) {
        for (int x = 0; x < gridWidth; ++x) {
            const double want = x < columns && y < rows ? countAt(long(left + x), long(bottom + rows - 1 - y)) : 0;
            if (grid.at(x, y) != want)
                return QStringLiteral("cell %1,%2 holds %3, not %4").arg(x).arg(y).arg(grid.at(x, y)).arg(want);
        }
    }
    // An empty string means no difference; callers test isEmpty and print the text otherwise.
    return {};
}

// Settings a user made, which no pan or bin step may change.
void changeSettings(WindowFixture& f)
{
    // verifySettingsKept looks for these same four values, so the two functions must be changed
    // together.
    f.ui().Darkest->setValue(200);
    f.ui().Brightest->setValue(800);
    f.ui().BlackonWhite->setChecked(true);
    f.ui().Dboost->setValue(30);
}

// A small text image drawn, with settings a user made.
void showTextImage(WindowFixture& f)
{
    // Gives the tests of a failed or unfinished opening something to lose: an image, a drawn
    // picture and changed settings.
    f.writeFile(QStringLiteral("shown.dat"), "100\t2000\t30000\r\n40000\t500\t60\r\n");
    load(f, f.path(QStringLiteral("shown.dat")));
    f.ui().Display->click();
    changeSettings(f);
}

// Counterpart of changeSettings. A load that ranged the image anew would move the first two bars.
void verifySettingsKept(WindowFixture& f)
{
    QCOMPARE(f.ui().Darkest->value(), 200);
    QCOMPARE(f.ui().Brightest->value(), 800);
    QVERIFY(f.ui().BlackonWhite->isChecked());
    QCOMPARE(f.ui().Dboost->value(), 30);
}

void turnWheel(PictureSurface& picture, int angle, Qt::KeyboardModifiers modifiers, bool sideways = false)
{
    const QPointF at(10, 10);
    // The pixel delta is left null, so the turn is carried by the angle alone; a sideways turn
    // puts it in x instead of y.
    QWheelEvent event(at, picture.mapToGlobal(at), QPoint(), sideways ? QPoint(angle, 0) : QPoint(0, angle),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the handler has run when this returns, and it works on a
    // window that is not shown.
    QApplication::sendEvent(&picture, &event);
}

const QString caption = QStringLiteral("Crescent CCD Viewer");

// A 16-bit frame too large to hold, every stored value 0: a camera's (BZERO 32768, every
// pixel 32768) unless `bzero` says otherwise. Its header and a sparse file of the data's size.
bool writeLargeFrame(const QString& path, long long width, long long height, int bzero = 32768)
{
    // Header cards are 80 characters each, and a number is right-justified to end in column 30: 10
    // characters of keyword and "= ", then 20. SIMPLE, BITPIX, NAXIS and the NAXISn cards must
    // come in this order, with END last.
    QByteArray header;
    for (const QByteArray& card : {QByteArray("SIMPLE  =                    T"), QByteArray("BITPIX  =                   16"),
             QByteArray("NAXIS   =                    2"), "NAXIS1  = " + QByteArray::number(width).rightJustified(20, ' '),
             "NAXIS2  = " + QByteArray::number(height).rightJustified(20, ' '),
             "BZERO   = " + QByteArray::number(bzero).rightJustified(20, ' '), QByteArray("END")})
        header += card.leftJustified(80, ' ');
    // A FITS header fills whole blocks of 2880 bytes, padded with blanks; the seven cards take 560
    // of them.
    header = header.leftJustified(2880, ' ');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size())
        return false;
    // Rounds the data up to whole 2880-byte blocks. 8192 x 4097 takes 67125248 bytes, which
    // becomes 23308 blocks or 67127040 bytes. The long long parameters matter: 32768 x 32768 x 2
    // is 2^31, one more than a 32-bit int holds.
    const long long data = (width * height * 2 + 2879) / 2880 * 2880;
    // Growing the file adds zero bytes without writing them here, so every stored value is 0.
    return file.resize(header.size() + data);
}

// Loads an 8192 x 4097 camera frame, just too large to hold, and draws it.
QString loadLargeFrame(WindowFixture& f)
{
    // Returns the path, or an empty string when the file could not be written, which is why
    // callers check for empty.
    const QString path = f.path(QStringLiteral("large.fits"));
    if (!writeLargeFrame(path, 8192, 4097))
        return {};
    load(f, path);
    f.ui().Display->click();
    return path;
}

}  // namespace

// The tests fall into two kinds. Small frames are read within the call, so results are checked
// straight after the step. Frames from writeLargeFrame can be read in the background, and there
// the tests check the state in between, then wait with a QTRY macro, which runs the event loop
// until the result has arrived.
class tst_FitsFrames : public QObject {
    Q_OBJECT
private slots:
    void loadsFitsWhateverItsName_data();
    void loadsFitsWhateverItsName();
    void wholeFrameLoadsOk();
    void frameOpensWithTheAutoRange();
    void unreadableFrameKeepsTheImage_data();
    void unreadableFrameKeepsTheImage();
    void keysPanAndBin_data();
    void keysPanAndBin();
    void wheelPansAndBins_data();
    void wheelPansAndBins();
    void filterPreviewHoldsTheWindow();
    void changedFileKeepsThePicture();
    void largeFrameOpensWithItsWindow();
    void largeBinStepsReadOffTheWindowsThread();
    void frameOfNoCountsOpensOffTheWindowsThread();
    void textImageStopsAFrameOpening();
    void frameOpenedFromOutsideIsDisplayedWhenRead();
    void newerStepReplacesAnUnfinishedOne();
    void filterPreviewHoldsAStepBeingRead();
    void textImageNeitherPansNorNames();
    void captionNamesThePixel();
    void pixelValueFollowsAStepUnderAStillPointer();
};

void tst_FitsFrames::loadsFitsWhateverItsName_data()
{
    QTest::addColumn<QString>("written");  // ending in .gz: gzip-compressed
    QTest::addColumn<QString>("name");     // what it is called when loaded
    QTest::newRow("m51.fits") << "m51.fits" << "m51.fits";
    QTest::newRow("named .dat") << "m51.fits" << "m51.dat";
    // The same bytes under names that say nothing of FITS, so the format must be told from the
    // content.
    QTest::newRow("no extension") << "m51.fits" << "frame";
    QTest::newRow("gzip-compressed") << "m51.fits.gz" << "m51.fits.gz";
    QTest::newRow("gzip-compressed, any name") << "m51.fits.gz" << "packed";
}

void tst_FitsFrames::loadsFitsWhateverItsName()
{
    QFETCH(QString, written);
    QFETCH(QString, name);
    WindowFixture f;
    // A value the frame could not leave by accident across the grid, so a load that missed cells
    // would show.
    f.state().imgdata.fill(5);
    QVERIFY(writeFitsFrame(f.path(written), cameraFrame()));
    // Renamed by way of a third name because QFile::rename refuses a target that exists, and in
    // two rows the written name and the final name are the same.
    QVERIFY(QFile::rename(f.path(written), f.path(QStringLiteral("renamed"))));
    QVERIFY(QFile::rename(f.path(QStringLiteral("renamed")), f.path(name)));
    // The spy must be connected before the load, as the signal may come within the click.
    QSignalSpy opened(&f.window().files(), &FileHandlers::frameOpened);
    load(f, f.path(name));
    QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK - CROPPED")));
    QCOMPARE(opened.count(), 1);
    // Centred as crescent-fits2dat centres: corner 1 + (1000 - 375) / 2, 1 + (600 - 242) / 2.
    const QString difference = gridDifference(f.state().imgdata, 313, 180, gridWidth, gridHeight);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(f.state().extent.columns, gridWidth);
    QCOMPARE(f.state().extent.rows, gridHeight);
    // The window's far corner is 313 + 375 - 1 = 687 and 180 + 242 - 1 = 421.
    QCOMPARE(f.window().windowTitle(),
             caption + QStringLiteral(" - ") + name + QStringLiteral(" - HDU 0, frame 1000 x 600, bin 1, window 313,180 "
                                                                      "to 687,421"));
}

void tst_FitsFrames::frameOpensWithTheAutoRange()
{
    WindowFixture f;
    QVERIFY(writeFitsFrame(f.path(QStringLiteral("m51.fits")), cameraFrame()));
    load(f, f.path(QStringLiteral("m51.fits")));
    // Works the range out again from the grid as loaded and its extent, and expects the load to
    // have set the same ends and the bar positions that belong to them.
    const std::optional<RangeEnds> ends = autoRange(f.state().imgdata, f.state().extent);
    QVERIFY(ends);
    QCOMPARE(f.state().range.darkval, ends->darkval);
    QCOMPARE(f.state().range.brightval, ends->brightval);
    const RangeBarPositions bars = rangeBarPositionsFor(*ends);
    QCOMPARE(f.ui().Darkest->value(), bars.darkest);
    QCOMPARE(f.ui().Brightest->value(), bars.brightest);
    // Set, not drawn: the load's own message stays until DISPLAY/REFRESH.
    QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK - CROPPED")));
}

void tst_FitsFrames::wholeFrameLoadsOk()
{
    WindowFixture f;
    f.state().imgdata.fill(5);  // what an earlier image left
    QVERIFY(writeFitsFrame(f.path(QStringLiteral("small.fits")), cameraFrame(200, 100)));
    load(f, f.path(QStringLiteral("small.fits")));
    QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK")));
    // The frame is smaller than the grid, so its corner is 1,1 and each cell outside 200 x 100
    // must be 0 rather than the 5 filled in above.
    const QString difference = gridDifference(f.state().imgdata, 1, 1, 200, 100);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(f.state().extent.columns, 200);
    QCOMPARE(f.state().extent.rows, 100);
}

void tst_FitsFrames::unreadableFrameKeepsTheImage_data()
{
    QTest::addColumn<QByteArray>("bytes");  // empty: written by CFITSIO below
    QTest::addColumn<QString>("kind");
    const QByteArray card = QByteArray("SIMPLE  =                    T").leftJustified(80, ' ');
    QTest::newRow("one header card") << card << "";
    // 80 + 2800 bytes make exactly one 2880-byte header block, but it has no END and its other
    // cards are noise.
    QTest::newRow("a header and noise") << card + QByteArray(2800, '\x7f') << "";
    // Builds a well-formed header block from its lines, so the row that uses it fails for what the
    // header claims and not for its layout.
    const auto cards = [](const QList<QByteArray>& lines) {
        QByteArray header;
        for (const QByteArray& line : lines)
            header += line.leftJustified(80, ' ');
        return header.leftJustified(2880, ' ');
    };
    // 1099511627776 is 2^40 pixels of two bytes each, declared by a file of 2880 bytes. It must be
    // refused like the others, with the image kept.
    QTest::newRow("a terabyte row with no data") << cards({card, "BITPIX  =                   16",
        "NAXIS   =                    2", "NAXIS1  =        1099511627776", "NAXIS2  =                    1", "END"})
        << "";
    // The length is given because the fourth byte is zero and would otherwise end the array there.
    // The first two bytes are the gzip signature, so the file looks compressed until it is
    // unpacked.
    QTest::newRow("gzip bytes that are not FITS") << QByteArray("\x1f\x8b\x08\x00garbage", 12) << "";
    // No bytes in this row and the next: the kind tells the test to have a file written instead.
    QTest::newRow("no image data") << QByteArray() << "no data";
    QTest::newRow("data cut short") << QByteArray() << "cut short";
}

void tst_FitsFrames::unreadableFrameKeepsTheImage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    WindowFixture f;
    f.showAndActivate();
    showTextImage(f);
    // Copies taken before the load, to compare with afterwards.
    const ImageGrid image = f.state().imgdata;
    const QImage picture = f.ui().Picture1->image();
    const QString title = f.window().windowTitle();

    const QString bad = f.path(QStringLiteral("bad.fits"));
    if (kind == QLatin1String("no data")) {
        FitsFrame header;
        header.width = 10;
        header.height = 0;
        QVERIFY(writeFitsFrame(bad, header));
    } else if (kind == QLatin1String("cut short")) {
        QVERIFY(writeFitsFrame(bad, cameraFrame()));
        QFile file(bad);
        // Leaves 6760 bytes of a frame whose data alone takes 1000 * 600 * 2 = 1200000, so the
        // header is whole and the data ends early.
        QVERIFY(file.resize(2880 * 2 + 1000));
    } else {
        f.writeFile(QStringLiteral("bad.fits"), bytes);
    }
    load(f, bad);
    QVERIFY(statusShows(f.window(), QStringLiteral("CANNOT READ FITS")));
    QVERIFY2(f.ui().LStext->toolTip().startsWith(QStringLiteral("CANNOT READ ") + bad + QStringLiteral(": ")),
             qPrintable(f.ui().LStext->toolTip()));
    QVERIFY(f.state().imgdata == image);
    QVERIFY(f.ui().Picture1->image() == picture);
    QCOMPARE(f.window().windowTitle(), title);
    verifySettingsKept(f);
    // The text image stays the one shown, so there is no frame that later pan or bin steps could
    // act on.
    QVERIFY(!f.window().frames().hasFrame());
}

void tst_FitsFrames::keysPanAndBin_data()
{
    // From the centred window of the 1000 x 600 frame, corner 313,180.
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<qlonglong>("left");
    QTest::addColumn<qlonglong>("bottom");
    QTest::addColumn<qlonglong>("bin");
    const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
    const auto ctrlShift = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key); };
    // A plain Ctrl step is a quarter of the grid: 375 / 4 = 93 columns, so 313 + 93 = 406, and 242
    // / 4 = 60 rows.
    QTest::newRow("Ctrl+Right") << QList{ctrl(Qt::Key_Right)} << 406LL << 180LL << 1LL;
    QTest::newRow("Ctrl+Left") << QList{ctrl(Qt::Key_Left)} << 220LL << 180LL << 1LL;
    QTest::newRow("Ctrl+Up shows higher rows") << QList{ctrl(Qt::Key_Up)} << 313LL << 240LL << 1LL;
    QTest::newRow("Ctrl+Down") << QList{ctrl(Qt::Key_Down)} << 313LL << 120LL << 1LL;
    // The last corners that keep the grid full are 1000 - 375 + 1 = 626 and 600 - 242 + 1 = 359;
    // the first is 1. All four edge rows end on one of these.
    QTest::newRow("Ctrl+Shift+Right to the edge") << QList{ctrlShift(Qt::Key_Right)} << 626LL << 180LL << 1LL;
    QTest::newRow("Ctrl+Shift+Left to the edge") << QList{ctrlShift(Qt::Key_Left)} << 1LL << 180LL << 1LL;
    QTest::newRow("Ctrl+Shift+Up to the edge") << QList{ctrlShift(Qt::Key_Up)} << 313LL << 359LL << 1LL;
    QTest::newRow("Ctrl+Shift+Down to the edge") << QList{ctrlShift(Qt::Key_Down)} << 313LL << 1LL << 1LL;
    QTest::newRow("Ctrl+Home back to the centre")
        << QList{ctrl(Qt::Key_Right), ctrl(Qt::Key_Up), ctrl(Qt::Key_Home)} << 313LL << 180LL << 1LL;
    // Not a fresh centring, which would put the corner at 1 + (1000 - 750) / 2 = 126. Grid column
    // 187 shows pixel 313 + 187 = 500 before the step, and after it the block 499 to 500, since
    // 125 + 2 * 187 = 499.
    QTest::newRow("Ctrl+minus bins 2") << QList{ctrl(Qt::Key_Minus)} << 125LL << 59LL << 2LL;
    // Binned 4 the frame is 250 x 150 cells and fits the grid, so the corner is 1,1.
    QTest::newRow("Ctrl+minus twice bins 4") << QList{ctrl(Qt::Key_Minus), ctrl(Qt::Key_Minus)} << 1LL << 1LL << 4LL;
    // Binning out and in again must return to the very same corner, with no drift.
    QTest::newRow("Ctrl+plus halves") << QList{ctrl(Qt::Key_Minus), ctrl(Qt::Key_Plus)} << 313LL << 180LL << 1LL;
    QTest::newRow("Ctrl+equal halves") << QList{ctrl(Qt::Key_Minus), ctrl(Qt::Key_Equal)} << 313LL << 180LL << 1LL;
}

void tst_FitsFrames::keysPanAndBin()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(qlonglong, left);
    QFETCH(qlonglong, bottom);
    QFETCH(qlonglong, bin);
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(writeFitsFrame(f.path(QStringLiteral("m51.fits")), cameraFrame()));
    load(f, f.path(QStringLiteral("m51.fits")));
    f.ui().Display->click();
    changeSettings(f);
    // Every row changes what is shown or, for Ctrl+Home and the plus keys, passes through other
    // windows, so the picture is compared with this one after the last key.
    const QImage before = f.ui().Picture1->image();
    for (const QKeyCombination key : keys)
        QTest::keyClick(&f.window(), key.key(), key.keyboardModifiers());
    const fits::Window& window = f.window().frames().view().window();
    QCOMPARE(window.left, left);
    QCOMPARE(window.bottom, bottom);
    QCOMPARE(window.bin, bin);
    QCOMPARE(f.state().extent.columns, int(window.columns));
    QCOMPARE(f.state().extent.rows, int(window.rows));
    // gridDifference knows unbinned counts alone; for a binned row the corner, bin and extent are
    // checked.
    if (bin == 1) {
        const QString difference = gridDifference(f.state().imgdata, left, bottom, gridWidth, gridHeight);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    // Unlike a load, a pan or bin step draws by itself, without a click on Display.
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
    QVERIFY(f.ui().Picture1->image() != before);
    verifySettingsKept(f);
}

void tst_FitsFrames::wheelPansAndBins_data()
{
    QTest::addColumn<int>("angle");  // eighths of a degree, 120 a notch, forward positive
    // Held as a plain int in the table and turned back into keyboard modifiers where the wheel is
    // turned.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sideways");
    QTest::addColumn<qlonglong>("left");
    QTest::addColumn<qlonglong>("bottom");
    QTest::addColumn<qlonglong>("bin");
    QTest::newRow("forward: up 60 rows") << 120 << int(Qt::NoModifier) << false << 313LL << 240LL << 1LL;
    // Two notches in one event count as two steps: 180 - 2 * 60 = 60.
    QTest::newRow("back two notches: down 120 rows") << -240 << int(Qt::NoModifier) << false << 313LL << 60LL << 1LL;
    // Less than a notch leaves the window where it is.
    QTest::newRow("half a notch does nothing yet") << 60 << int(Qt::NoModifier) << false << 313LL << 180LL << 1LL;
    QTest::newRow("Shift, back: right 93 columns") << -120 << int(Qt::ShiftModifier) << false << 406LL << 180LL << 1LL;
    QTest::newRow("Shift, forward: left 93 columns") << 120 << int(Qt::ShiftModifier) << false << 220LL << 180LL << 1LL;
    QTest::newRow("Ctrl, back: bin out") << -120 << int(Qt::ControlModifier) << false << 125LL << 59LL << 2LL;
    QTest::newRow("turned sideways, like Shift") << -120 << int(Qt::NoModifier) << true << 406LL << 180LL << 1LL;
    // A bin factor of 1 is the lowest, so this leaves the window unmoved instead of panning it.
    QTest::newRow("Ctrl, forward at 1: nothing") << 120 << int(Qt::ControlModifier) << false << 313LL << 180LL << 1LL;
}

void tst_FitsFrames::wheelPansAndBins()
{
    QFETCH(int, angle);
    QFETCH(int, modifiers);
    QFETCH(bool, sideways);
    QFETCH(qlonglong, left);
    QFETCH(qlonglong, bottom);
    QFETCH(qlonglong, bin);
    WindowFixture f;
    QVERIFY(writeFitsFrame(f.path(QStringLiteral("m51.fits")), cameraFrame()));
    load(f, f.path(QStringLiteral("m51.fits")));
    turnWheel(*f.ui().Picture1, angle, Qt::KeyboardModifiers(modifiers), sideways);
    const fits::Window& window = f.window().frames().view().window();
    QCOMPARE(window.left, left);
    QCOMPARE(window.bottom, bottom);
    QCOMPARE(window.bin, bin);
}

void tst_FitsFrames::filterPreviewHoldsTheWindow()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(writeFitsFrame(f.path(QStringLiteral("m51.fits")), cameraFrame()));
    load(f, f.path(QStringLiteral("m51.fits")));
    f.ui().Display->click();
    f.ui().Average->setChecked(true);
    f.ui().UseFilter->click();
    // Taken with the preview on, since nothing below may alter the grid until the filter is
    // cancelled.
    const ImageGrid image = f.state().imgdata;
    // Tries each way in while the preview is on: a pan key, a bin key, the handler called directly
    // and the wheel.
    QTest::keyClick(&f.window(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&f.window(), Qt::Key_Minus, Qt::ControlModifier);
    f.window().frames().pan(0, 60);
    turnWheel(*f.ui().Picture1, 120, Qt::NoModifier);
    QCOMPARE(f.window().frames().view().window().left, 313LL);
    QCOMPARE(f.window().frames().view().window().bottom, 180LL);
    QCOMPARE(f.window().frames().view().window().bin, 1LL);
    QVERIFY(f.state().imgdata == image);
    QVERIFY(statusShows(f.window(), QStringLiteral("Filter finished")));
    f.ui().CancelFilt->click();
    QTest::keyClick(&f.window(), Qt::Key_Right, Qt::ControlModifier);
    // One step from 313, so the steps refused during the preview were dropped and not saved up to
    // run after it.
    QCOMPARE(f.window().frames().view().window().left, 406LL);
}

void tst_FitsFrames::changedFileKeepsThePicture()
{
    // Too large to hold, so each step reads the file again: not once it is another file.
    WindowFixture f;
    f.showAndActivate();
    const QString path = loadLargeFrame(f);
    QVERIFY(!path.isEmpty());
    const ImageGrid image = f.state().imgdata;
    const QImage picture = f.ui().Picture1->image();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The bytes stay the same; a modification time one minute later is enough for the file to
        // count as another. The file has to be open for setFileTime, and the enclosing block
        // closes it before the next step reads it.
        QVERIFY(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(60),
                                 QFileDevice::FileModificationTime));
    }
    QTest::keyClick(&f.window(), Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(statusShows(f.window(), QStringLiteral("FILE CHANGED")));
    // The tool tip may go on after a blank line, so the first paragraph alone is compared.
    QCOMPARE(f.ui().LStext->toolTip().section(QStringLiteral("\n\n"), 0, 0),
             QStringLiteral("FILE CHANGED: the frame's file is not the one opened (its modification time changed "
                            "since it was opened); the picture is kept. Load it again to see what it holds now."));
    // Still the centred corner, 1 + (8192 - 375) / 2 = 3909: a step that fails must not move the
    // view either.
    QCOMPARE(f.window().frames().view().window().left, 1 + (8192 - gridWidth) / 2LL);
    QVERIFY(f.state().imgdata == image);
    QVERIFY(f.ui().Picture1->image() == picture);
}

void tst_FitsFrames::largeFrameOpensWithItsWindow()
{
    // 2 GB of 16-bit counts: its type gives its span, so opening reads the header and the
    // window alone, at once.
    WindowFixture f;
    const QString path = f.path(QStringLiteral("huge.fits"));
    QVERIFY(writeLargeFrame(path, 32768, 32768));
    load(f, path);
    // Checked straight after the load with no event loop run in between, so a read handed to the
    // background would be caught here.
    QVERIFY(!f.window().frames().reading());
    QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK - CROPPED")));
    QCOMPARE(f.window().frames().view().window().left, 1 + (32768 - gridWidth) / 2LL);
    QCOMPARE(f.state().extent.columns, gridWidth);
}

void tst_FitsFrames::largeBinStepsReadOffTheWindowsThread()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(!loadLargeFrame(f).isEmpty());
    // Connected after the frame has opened, so it counts the refills of the steps alone.
    QSignalSpy refilled(&f.window().frames(), &FrameHandlers::refilled);
    // Bins 2 and 4 read a few million pixels at once; 8 reads 5.8 million off the thread.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&f.window(), Qt::Key_Minus, Qt::ControlModifier);
    // At bins 2 and 4 the grid covers 750 x 484 = 363000 and 1500 x 968 = 1452000 pixels, and both
    // refills are in before the key returns. Bin 8 covers 3000 x 1936 = 5808000 and is still being
    // read.
    QCOMPARE(refilled.count(), 2);
    // The view keeps describing the picture on show, bin 4, until the new cells arrive.
    QCOMPARE(f.window().frames().view().bin(), 4LL);
    QVERIFY(f.window().frames().reading());
    QVERIFY(statusShows(f.window(), QStringLiteral("READING FRAME")));
    QTRY_COMPARE_WITH_TIMEOUT(refilled.count(), 3, 60000);
    QCOMPARE(f.window().frames().view().bin(), 8LL);
    QCOMPARE(f.state().extent.columns, gridWidth);
    QCOMPARE(f.state().extent.rows, gridHeight);
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
}

void tst_FitsFrames::frameOfNoCountsOpensOffTheWindowsThread()
{
    // Signed 16-bit values: the span takes a pass over the file, off the window's thread,
    // and until it ends the image, settings and picture are as they were.
    WindowFixture f;
    f.showAndActivate();
    showTextImage(f);
    const ImageGrid image = f.state().imgdata;
    const QString path = f.path(QStringLiteral("signed.fits"));
    // BZERO 0 instead of 32768 is the whole difference from the frames that open at once.
    QVERIFY(writeLargeFrame(path, 8192, 4097, 0));
    load(f, path);
    QVERIFY(f.window().frames().reading());
    QVERIFY(statusShows(f.window(), QStringLiteral("READING FRAME")));
    QVERIFY(f.state().imgdata == image);
    verifySettingsKept(f);
    // Until the read ends there is no frame, so the text image stays in charge of the window.
    QVERIFY(!f.window().frames().hasFrame());
    QTRY_VERIFY_WITH_TIMEOUT(f.window().frames().hasFrame(), 60000);
    QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK - CROPPED")));
    QCOMPARE(f.window().windowTitle(), caption + QStringLiteral(" - signed.fits - HDU 0, frame 8192 x 4097, bin 1, "
                                                                "window 3909,1928 to 4283,2169"));
}

void tst_FitsFrames::textImageStopsAFrameOpening()
{
    WindowFixture f;
    const QString path = f.path(QStringLiteral("signed.fits"));
    QVERIFY(writeLargeFrame(path, 8192, 4097, 0));
    load(f, path);
    QVERIFY(f.window().frames().reading());
    f.writeFile(QStringLiteral("m31.dat"), "1\t2\t3\r\n");
    load(f, f.path(QStringLiteral("m31.dat")));
    QVERIFY(!f.window().frames().reading());
    // Gives a late result from the stopped read time to be delivered; it must not replace the text
    // image.
    QTest::qWait(50);
    QVERIFY(!f.window().frames().hasFrame());
    // Third value of the first line, column 2 of row 0.
    QCOMPARE(f.state().imgdata.at(2, 0), 3.0);
    QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK")));
}

void tst_FitsFrames::frameOpenedFromOutsideIsDisplayedWhenRead()
{
    // Named on the command line or dropped: displayed as soon as it is read, and only then.
    WindowFixture f;
    f.showAndActivate();
    const QString path = f.path(QStringLiteral("signed.fits"));
    QVERIFY(writeLargeFrame(path, 8192, 4097, 0));
    // openFile, unlike a click on the load button, also asks for the picture to be displayed, and
    // that request has to wait for the background read.
    f.window().openFile(path);
    QVERIFY(statusShows(f.window(), QStringLiteral("READING FRAME")));
    QTRY_VERIFY_WITH_TIMEOUT(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")), 60000);
    QVERIFY(f.window().frames().hasFrame());
    // A later load is not displayed on its own.
    f.writeFile(QStringLiteral("m31.dat"), "1\t2\t3\r\n");
    load(f, f.path(QStringLiteral("m31.dat")));
    // Lets any display request left over from the frame run; if one did, the status would no
    // longer say LOAD OK.
    QCoreApplication::processEvents();
    QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK")));
}

void tst_FitsFrames::newerStepReplacesAnUnfinishedOne()
{
    WindowFixture f;
    QVERIFY(!loadLargeFrame(f).isEmpty());
    QSignalSpy refilled(&f.window().frames(), &FrameHandlers::refilled);
    // Bins 2 and 4 are filled at once, and bin 8 is left being read when the loop ends.
    for (int i = 0; i < 3; ++i)
        f.window().frames().binOut();
    f.window().frames().pan(10, 0);  // from the binning being read
    f.window().frames().binOut();
    // The two steps above replaced the read of bin 8 without showing anything of it.
    QCOMPARE(refilled.count(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window().frames().reading(), 60000);
    QCOMPARE(refilled.count(), 3);  // the last step alone shows
    // 16 shows that a new step starts from the binning being read, 8, and not from the one on
    // show, 4, which would have given 8.
    QCOMPARE(f.window().frames().view().bin(), 16LL);
}

void tst_FitsFrames::filterPreviewHoldsAStepBeingRead()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(!loadLargeFrame(f).isEmpty());
    // Ends with bin 4 on show and bin 8 being read, so the filter preview starts in the middle of
    // a read.
    for (int i = 0; i < 3; ++i)
        f.window().frames().binOut();
    QVERIFY(f.window().frames().reading());
    f.ui().Average->setChecked(true);
    f.ui().UseFilter->click();
    const ImageGrid image = f.state().imgdata;
    QTRY_VERIFY_WITH_TIMEOUT(!f.window().frames().reading(), 60000);
    // Runs whatever the finished read has queued, so a refill that ignored the preview would be
    // seen in the checks below.
    QCoreApplication::processEvents();
    QCOMPARE(f.window().frames().view().bin(), 4LL);
    QVERIFY(f.state().imgdata == image);
    f.ui().CancelFilt->click();
    // The finished step was held back, not dropped: cancelling the filter puts it in place without
    // a new key press.
    QTRY_COMPARE(f.window().frames().view().bin(), 8LL);
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
}

void tst_FitsFrames::textImageNeitherPansNorNames()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(writeFitsFrame(f.path(QStringLiteral("m51.fits")), cameraFrame()));
    load(f, f.path(QStringLiteral("m51.fits")));
    f.writeFile(QStringLiteral("m31.dat"), "1\t2\t3\r\n4\t5\t6\r\n");
    load(f, f.path(QStringLiteral("m31.dat")));
    f.ui().Display->click();
    const ImageGrid image = f.state().imgdata;
    // The text image has replaced the frame, so the keys and the wheel must find nothing to move;
    // a frame kept behind it would overwrite the grid.
    QTest::keyClick(&f.window(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&f.window(), Qt::Key_Minus, Qt::ControlModifier);
    turnWheel(*f.ui().Picture1, 120, Qt::NoModifier);
    QVERIFY(f.state().imgdata == image);
    QVERIFY(!f.window().frames().hasFrame());
    // Qt signals are public, so the test can emit the picture's own signal instead of moving a
    // real pointer.
    emit f.ui().Picture1->mouseMoved(Qt::NoButton, Qt::NoModifier, 1, 1);
    QCOMPARE(f.window().windowTitle(), caption + QStringLiteral(" - m31.dat"));
}

void tst_FitsFrames::captionNamesThePixel()
{
    WindowFixture f;
    FitsFrame frame = cameraFrame();
    // A tangent-plane sky position for each pixel. At the reference pixel 500,300 the result is
    // CRVAL itself: 202.4696 degrees / 15 is 13h 29m 52.70s, and 47.1952 degrees is 47d 11m 42.7s,
    // so the expected text needs no projection worked out.
    frame.keys.push_back({"CTYPE1", std::string("RA---TAN")});
    frame.keys.push_back({"CTYPE2", std::string("DEC--TAN")});
    frame.keys.push_back({"CRVAL1", 202.4696});
    frame.keys.push_back({"CRVAL2", 47.1952});
    frame.keys.push_back({"CRPIX1", 500.0});
    frame.keys.push_back({"CRPIX2", 300.0});
    frame.keys.push_back({"CDELT1", -3e-4});
    frame.keys.push_back({"CDELT2", 3e-4});
    QVERIFY(writeFitsFrame(f.path(QStringLiteral("m51.fits")), frame));
    load(f, f.path(QStringLiteral("m51.fits")));
    f.ui().Display->click();
    PictureSurface& picture = *f.ui().Picture1;
    const QString named = caption + QStringLiteral(" - m51.fits");

    // Grid cell 187,121 of the window at 313,180 is FITS pixel 500,300: the reference pixel.
    emit picture.mouseMoved(Qt::NoButton, Qt::NoModifier, 187, 120.6);
    QCOMPARE(f.window().windowTitle(), named + QStringLiteral(" - x 500 y 300 value %1 RA 13:29:52.70 Dec +47:11:42.7")
                                                   .arg(countAt(500, 300)));
    QCOMPARE(f.ui().VALUEbox->text(), QString::number(countAt(500, 300)));  // the grid's value

    // Binned 2, the cell under the pointer is a block; its value the block's mean.
    f.window().frames().binOut();
    QCOMPARE(f.window().frames().view().bin(), 2LL);
    // The bottom-left cell covers pixels 125 to 126 by 59 to 60, so it is named by the block's
    // centre, 125.5 and 59.5. The mean of its four counts is 59625.5.
    emit picture.mouseMoved(Qt::NoButton, Qt::NoModifier, 0, lastRow);
    const double mean = (countAt(125, 59) + countAt(126, 59) + countAt(125, 60) + countAt(126, 60)) / 4;
    QVERIFY2(f.window().windowTitle().startsWith(named + QStringLiteral(" - x 125.5 y 59.5 value %1 RA ").arg(mean)),
             qPrintable(f.window().windowTitle()));

    f.window().frames().binOut();  // 4 x 4: the whole frame, 250 x 150 cells
    // Off the frame's cells, the caption says what is shown.
    const QString facts = named + QStringLiteral(" - HDU 0, frame 1000 x 600, bin 4, window 1,1 to 1000,600");
    // Column 300 is inside the grid but past the frame's 250 columns, so there is no pixel to
    // name.
    emit picture.mouseMoved(Qt::NoButton, Qt::NoModifier, 300, 10);
    QCOMPARE(f.window().windowTitle(), facts);
    // Back onto the frame first, so that the Leave event below has a pixel caption to take away.
    emit picture.mouseMoved(Qt::NoButton, Qt::NoModifier, 10, 10);
    QVERIFY(f.window().windowTitle() != facts);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&picture, &leave);
    QCOMPARE(f.window().windowTitle(), facts);
}

void tst_FitsFrames::pixelValueFollowsAStepUnderAStillPointer()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(writeFitsFrame(f.path(QStringLiteral("m51.fits")), cameraFrame()));
    load(f, f.path(QStringLiteral("m51.fits")));
    emit f.ui().Picture1->mouseMoved(Qt::NoButton, Qt::NoModifier, 10, 20);
    const QString before = f.ui().VALUEbox->text();
    // The window moves 93 columns while the pointer stays, so cell (10, 20) now shows another
    // pixel and no mouse event comes to say so.
    QTest::keyClick(&f.window(), Qt::Key_Right, Qt::ControlModifier);
    const std::optional<double> value = f.window().frames().valueAt(10, 20);
    QVERIFY(value);
    // The box must show the new value of the same cell, written in the units in force.
    QCOMPARE(f.ui().VALUEbox->text(), QString::fromStdString(f.state().units.text(*value)));
    QVERIFY(f.ui().VALUEbox->text() != before);
}

QTEST_MAIN(tst_FitsFrames)
#include "tst_fitsframes.moc"
