// The frame window through the real windows: F6 opens and closes it, a frame larger than the
// grid opens it by itself, a click and a drag in it move the grid's window, and where one of
// its screen pixels covers a block of the grid's bin its colour is the main picture's.
#include "fitsframes.h"
#include "windowfixture.h"

#include "fits/framepyramid.h"
#include "framewindow/framewindowhandlers.h"
#include "fits/framehandlers.h"
#include "ui/picturesurface.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace crescent;

namespace {

// Counts 0..65535 stored with BZERO 32768, a gradient with some texture.
QString writeFrame(const QTemporaryDir& dir, const char* name, long width, long height)
{
    FitsFrame frame = frameOf(16, width, height, [](long x, long y) {
        return double((x * 37 + y * 11 + (x * y) % 53) % 60000) - 32768;
    });
    frame.keys = {{"BZERO", 32768.0}};
    const QString path = dir.filePath(QString::fromUtf8(name));
    return writeFitsFrame(path, frame) ? path : QString();
}

void load(WindowFixture& f, const QString& name)
{
    f.ui().Text1->setText(name);
    f.ui().Loadbutton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.window().frames().reading(), 30000);
}

FrameWindow& frameWindow(WindowFixture& f) { return f.window().frameWindow().window(); }

// A frame larger than the grid, loaded: the frame window opens with its pyramid built.
void showLargeFrame(WindowFixture& f, const QTemporaryDir& dir)
{
    f.showAndActivate();
    load(f, writeFrame(dir, "large.fits", 2000, 1500));
    QTRY_VERIFY(f.window().frameWindow().pyramid());
}

QWidget& canvasOf(WindowFixture& f) { return *frameWindow(f).findChild<QWidget*>(QStringLiteral("FrameCanvas")); }

QPoint screenPointOf(WindowFixture& f, double fitsX, double fitsY)
{
    const FramePosition at = frameWindow(f).viewport().screenAt(fitsX - 0.5, fitsY - 0.5);
    return QPoint(int(std::lround(at.x)), int(std::lround(at.y)));
}

}  // namespace

class tst_FrameWindow : public QObject {
    Q_OBJECT
private slots:
    void f6OpensAndClosesIt();
    void aLargeFrameOpensItUnlessClosedBefore();
    void aClickCentresTheGridsWindowThere();
    void draggingTheRectangleMovesTheGridsWindow();
    void aBlockOfTheGridsBinHasTheMainPicturesColour();
    void theFootLineFollowsTheKeys();
    void followsThePlaneShown();
};

void tst_FrameWindow::f6OpensAndClosesIt()
{
    WindowFixture f;
    f.showAndActivate();
    QVERIFY(!frameWindow(f).isVisible());
    QTest::keyClick(&f.window(), Qt::Key_F6);
    QVERIFY(frameWindow(f).isVisible());
    QCOMPARE(frameWindow(f).windowTitle(), QStringLiteral("Crescent Frame"));
    // A text image: the window shows the grid.
    QCOMPARE(frameWindow(f).viewport().frameWidth(), gridWidth);
    QCOMPARE(frameWindow(f).viewport().frameHeight(), gridHeight);
    QTRY_COMPARE(QApplication::activeWindow(), &frameWindow(f));
    QTest::keyClick(&frameWindow(f), Qt::Key_F6);
    QVERIFY(!frameWindow(f).isVisible());
    // The keyboard goes back to the main window, so F6 opens it again.
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(frameWindow(f).isVisible());
}

void tst_FrameWindow::aLargeFrameOpensItUnlessClosedBefore()
{
    QTemporaryDir dir;
    const QString small = writeFrame(dir, "small.fits", 100, 80);
    const QString large = writeFrame(dir, "large.fits", 1200, 900);
    WindowFixture f;
    f.showAndActivate();
    load(f, small);
    QVERIFY(!frameWindow(f).isVisible());
    load(f, large);
    QVERIFY(frameWindow(f).isVisible());
    QCOMPARE(frameWindow(f).windowTitle(), QStringLiteral("Crescent Frame - large.fits"));
    QCOMPARE(QApplication::activeWindow(), &f.window());  // the keyboard stays with the main window
    QTRY_VERIFY(f.window().frameWindow().pyramid());
    frameWindow(f).close();
    load(f, large);
    QVERIFY(!frameWindow(f).isVisible());
}

void tst_FrameWindow::aClickCentresTheGridsWindowThere()
{
    QTemporaryDir dir;
    WindowFixture f;
    showLargeFrame(f, dir);
    QSignalSpy refilled(&f.window().frames(), &FrameHandlers::refilled);
    QTest::mouseClick(&canvasOf(f), Qt::LeftButton, {}, screenPointOf(f, 400, 1200));
    QCOMPARE(refilled.count(), 1);
    const fits::Window& window = f.window().frames().view().window();
    // The grid's window, centred near the point clicked, as far as the frame's edges let it.
    QVERIFY(std::abs(double(window.left) + double(window.columns) / 2 - 400) < 8);
    QVERIFY(std::abs(double(window.bottom) + double(window.rows) / 2 - 1200) < 8);
}

void tst_FrameWindow::draggingTheRectangleMovesTheGridsWindow()
{
    QTemporaryDir dir;
    WindowFixture f;
    showLargeFrame(f, dir);
    const fits::Window before = f.window().frames().view().window();
    const QPoint grip = screenPointOf(f, double(before.left) + 10, double(before.bottom) + 10);
    const QPoint moved = screenPointOf(f, double(before.left) + 310, double(before.bottom) - 290);
    QTest::mousePress(&canvasOf(f), Qt::LeftButton, {}, grip);
    QTest::mouseMove(&canvasOf(f), (grip + moved) / 2);
    QTest::mouseMove(&canvasOf(f), moved);
    QTest::mouseRelease(&canvasOf(f), Qt::LeftButton, {}, moved);
    const fits::Window& after = f.window().frames().view().window();
    // Moved with the pointer, to a screen pixel's worth of frame pixels.
    const double perScreenPixel = 1 / frameWindow(f).viewport().scale();
    QVERIFY2(std::abs(double(after.left - before.left) - 300) <= 2 * perScreenPixel, qPrintable(QString::number(after.left)));
    QVERIFY2(std::abs(double(after.bottom - before.bottom) + 300) <= 2 * perScreenPixel, qPrintable(QString::number(after.bottom)));
}

void tst_FrameWindow::aBlockOfTheGridsBinHasTheMainPicturesColour()
{
    // 1500 x 968 at bin 4 is the whole grid, its blocks on the frame's own alignment.
    QTemporaryDir dir;
    const QString path = writeFrame(dir, "binned.fits", 4 * gridWidth, 4 * gridHeight);
    WindowFixture f;
    f.showAndActivate();
    load(f, path);
    f.window().frames().binOut();
    f.window().frames().binOut();
    QCOMPARE(f.window().frames().view().bin(), 4LL);
    QCOMPARE(f.window().frames().view().window().left, 1LL);
    f.ui().Display->click();
    QTRY_VERIFY(f.window().frameWindow().pyramid());
    // A view with one device pixel a block.
    const FrameViewport view(4 * gridWidth, 4 * gridHeight, gridWidth, gridHeight);
    std::vector<std::uint32_t> painted(std::size_t(gridWidth) * gridHeight);
    frameWindow(f).painter().paint(view, 1, painted.data(), gridWidth, gridHeight, gridWidth);
    const PictureSurface& picture = *f.ui().Picture1;
    for (int y = 0; y < gridHeight; y += 7)
        for (int x = 0; x < gridWidth; x += 5) {
            const QRgb main = picture.image().pixel(picture.pixelColumn(x), picture.pixelRow(y));
            const QRgb drawn = painted[std::size_t(y) * gridWidth + std::size_t(x)];
            if (main != drawn)
                QFAIL(qPrintable(QStringLiteral("cell %1,%2: %3, the main picture %4")
                                     .arg(x).arg(y).arg(drawn, 8, 16).arg(main, 8, 16)));
        }
}

void tst_FrameWindow::theFootLineFollowsTheKeys()
{
    QTemporaryDir dir;
    WindowFixture f;
    showLargeFrame(f, dir);
    f.window().frameWindow().toggle();
    f.window().frameWindow().toggle();
    QTRY_COMPARE(QApplication::activeWindow(), &frameWindow(f));
    auto* footLine = frameWindow(f).findChild<QLabel*>(QStringLiteral("FrameReading"));
    QTest::mouseMove(&canvasOf(f), screenPointOf(f, 600, 400));
    const QString fitted = footLine->text();
    QVERIFY2(fitted.startsWith(QStringLiteral("x ")), qPrintable(fitted));
    // Zoomed in about the window's centre, another pixel lies under the pointer that stayed put.
    for (int step = 0; step < 6; ++step)
        QTest::keyClick(&canvasOf(f), Qt::Key_Plus);
    QVERIFY(footLine->text() != fitted);
    QTest::keyClick(&canvasOf(f), Qt::Key_0);
    QCOMPARE(footLine->text(), fitted);
}

void tst_FrameWindow::followsThePlaneShown()
{
    // A cube of two planes, the second twice the first.
    QTemporaryDir dir;
    FitsFrame cube = frameOf(16, 800, 600, [](long x, long y) { return double((x + y) % 1000); });
    for (std::size_t i = 0, count = cube.stored.size(); i < count; ++i)
        cube.stored.push_back(2 * cube.stored[i]);
    cube.moreAxes = {2};
    const QString path = dir.filePath(QStringLiteral("cube.fits"));
    QVERIFY(writeFitsFrame(path, cube));
    WindowFixture f;
    f.showAndActivate();
    load(f, path);
    QTRY_VERIFY(f.window().frameWindow().pyramid());
    frameWindow(f).zoomBy(4);
    const double scale = frameWindow(f).viewport().scale();
    const double firstMean = f.window().frameWindow().pyramid()->mean(0, 10, 10);
    QTest::keyClick(&f.window(), Qt::Key_PageDown, Qt::ControlModifier);
    QTRY_VERIFY(!f.window().frames().reading());
    QTRY_VERIFY(f.window().frameWindow().pyramid()
                && f.window().frameWindow().pyramid()->mean(0, 10, 10) == 2 * firstMean);
    QCOMPARE(frameWindow(f).viewport().scale(), scale);  // the view kept, to blink through planes
}

QTEST_MAIN(tst_FrameWindow)
#include "tst_framewindow.moc"
